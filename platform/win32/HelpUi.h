#pragma once
// Backend interface of the help engines (UiBackend::help).
#include "platform/win32/Help.h"

namespace win32 {

class HelpUi {
 public:
  virtual ~HelpUi() = default;
  // The classic engine: TRUE when the request was taken.
  virtual BOOL WinHelp(const HelpCall& call) = 0;
  // Whether the HTML engine's library is present.
  virtual bool HtmlHelpInstalled() = 0;
  // The HTML engine (only called when installed): the help window, or 0.
  virtual HWND HtmlHelp(const HelpCall& call) = 0;
};

}  // namespace win32
