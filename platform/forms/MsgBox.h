#pragma once
// Modal message boxes, shown through the replaceable UI backend
// (win32::CurrentUi().messageBox), owned by the active form.
#include <cstdint>
#include <string>

namespace forms {

// Button and icon bits; combinable.
enum class MsgBoxStyle : std::uint32_t {
  OkOnly = 0,
  Critical = 0x10,
  Question = 0x20,
  Exclamation = 0x30,
  Information = 0x40
};
constexpr std::uint32_t operator|(MsgBoxStyle a, MsgBoxStyle b) {
  return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b);
}

// The button the user pressed (1 = OK); 0 when no message box backend is installed.
std::int32_t MsgBox(const std::u16string& prompt, std::uint32_t buttonsAndIcon,
                    const std::u16string& title);
inline std::int32_t MsgBox(const std::u16string& prompt, MsgBoxStyle style,
                           const std::u16string& title) {
  return MsgBox(prompt, static_cast<std::uint32_t>(style), title);
}

}  // namespace forms
