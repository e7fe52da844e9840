#pragma once
// A single-line text field; its text follows what the user types. Like the platform's
// single-line edit fields it holds no line break: text that is set or pasted keeps only
// what stands before its first CR or LF.
#include <string>
#include <string_view>

#include "platform/forms/Control.h"

namespace forms {

// The text before the first line break (CR or LF); all of it when there is none.
std::u16string FirstLine(std::u16string_view text);

class TextBox : public Control {
 public:
  explicit TextBox(Form& parent) : Control(parent) {}
  const std::u16string& Text() const { return text_; }
  // Sets the text, cut before its first line break.
  void Text(const std::u16string& text);
  // Gives the control the keyboard focus (when its form has a window).
  void SetFocus();
  ControlKind Kind() const override { return ControlKind::TextBox; }
  void OnPeerTextChanged(const std::u16string& text) override;

 protected:
  void PushProperties(ControlPeer& peer) override;

 private:
  std::u16string text_;
};

}  // namespace forms
