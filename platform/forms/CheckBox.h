#pragma once
// A check box with its caption: Value 0 unchecked, 1 checked. The click event runs when
// the user changes the value (mouse, Space), not when the program sets it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/Control.h"

namespace forms {

enum class CheckBoxValue : std::int16_t { Unchecked = 0, Checked = 1 };

class CheckBox : public Control {
 public:
  explicit CheckBox(Form& parent) : Control(parent) {}
  const std::u16string& Caption() const { return caption_; }
  void Caption(const std::u16string& caption);
  CheckBoxValue Value() const { return value_; }
  void Value(CheckBoxValue value);
  bool IsChecked() const { return value_ == CheckBoxValue::Checked; }
  ControlKind Kind() const override { return ControlKind::CheckBox; }

  // The click event: runs after the user has changed the value.
  std::function<void()> Click;
  void OnPeerValueChanged(bool checked) override;

 protected:
  void PushProperties(ControlPeer& peer) override;

 private:
  std::u16string caption_;
  CheckBoxValue value_ = CheckBoxValue::Unchecked;
};

}  // namespace forms
