/*
 * A control whose caption lives in the object: the setter passes changes on to an existing peer,
 * and PushProperties gives a peer the stored text.
 */
#pragma once
// A single text; takes no focus.
#include <string>

#include "platform/forms/Control.h"

namespace forms {

class Label : public Control {
 public:
  explicit Label(Form& parent) : Control(parent) {}
  const std::u16string& Caption() const { return caption_; }
  void Caption(const std::u16string& caption);
  bool TakesFocus() const override { return false; }
  ControlKind Kind() const override { return ControlKind::Label; }

 protected:
  void PushProperties(ControlPeer& peer) override;

 private:
  std::u16string caption_;
};

}  // namespace forms
