#pragma once
// The default message box backend: an application-modal QMessageBox with the caption, the
// text (long file names wrapped, never cut), the icon the style names and an OK button
// that Enter, Space and Escape press, centred over the given form's window (or the
// active window, or the program's window the user just clicked).
#include "platform/win32/MessageBoxUi.h"

namespace qtk {

class QtMessageBox : public win32::MessageBoxUi {
 public:
  win32::INT show(win32::HWND owner, const std::u16string& text, const std::u16string& caption,
                  win32::UINT style) override;
};

}  // namespace qtk
