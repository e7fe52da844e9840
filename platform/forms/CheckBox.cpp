/*
 * Keeps caption and value itself and mirrors them to the native widget while one is attached.
 */
#include "platform/forms/CheckBox.h"

namespace forms {

void CheckBox::Caption(const std::u16string& caption) {
  caption_ = caption;
  if (Peer()) Peer()->SetText(caption_);
}

void CheckBox::Value(CheckBoxValue value) {
  value_ = value;
  if (Peer()) Peer()->SetChecked(IsChecked());
}

void CheckBox::OnPeerValueChanged(bool checked) {
  // Stored before Click runs, so the handler already reads the new value.
  value_ = checked ? CheckBoxValue::Checked : CheckBoxValue::Unchecked;
  if (Click) Click();
}

void CheckBox::PushProperties(ControlPeer& peer) {
  peer.SetText(caption_);
  peer.SetChecked(IsChecked());
}

}  // namespace forms
