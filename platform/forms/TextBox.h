#pragma once
// A single-line text field; its text follows what the user types.
#include <string>

#include "platform/forms/Control.h"

namespace forms {

class TextBox : public Control {
 public:
  explicit TextBox(Form& parent) : Control(parent) {}
  const std::u16string& Text() const { return text_; }
  void Text(const std::u16string& text);
  // Gives the control the keyboard focus (when its form has a window).
  void SetFocus();
  ControlKind Kind() const override { return ControlKind::TextBox; }
  void OnPeerTextChanged(const std::u16string& text) override { text_ = text; }

 protected:
  void PushProperties(ControlPeer& peer) override;

 private:
  std::u16string text_;
};

}  // namespace forms
