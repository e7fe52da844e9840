#pragma once
// The message box concern of the modal UI backend (win32::CurrentUi().messageBox).
#include <string>

#include "platform/win32/Types.h"

namespace win32 {

constexpr UINT MB_OK = 0x00;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr INT IDOK = 1;

class MessageBoxUi {
 public:
  virtual ~MessageBoxUi() = default;
  // Shows a modal box owned by `owner` (0: none) and returns the button pressed
  // (IDOK), or 0 when it could not be shown.
  virtual INT show(HWND owner, const std::u16string& text, const std::u16string& caption,
                   UINT style) = 0;
};

}  // namespace win32
