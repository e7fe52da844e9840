#pragma once
// The default message box backend: an application-modal QMessageBox with the caption, the text, the
// icon the style names and an OK button, owned by the given form's window (or the
// active window).
#include "platform/win32/MessageBoxUi.h"

namespace qtk {

class QtMessageBox : public win32::MessageBoxUi {
 public:
  win32::INT show(win32::HWND owner, const std::u16string& text, const std::u16string& caption,
                  win32::UINT style) override;
};

}  // namespace qtk
