#include "platform/forms/TextBox.h"

namespace forms {

void TextBox::Text(const std::u16string& text) {
  text_ = text;
  if (Peer()) Peer()->SetText(text_);
}

void TextBox::SetFocus() {
  if (Peer()) Peer()->SetFocus();
}

void TextBox::PushProperties(ControlPeer& peer) { peer.SetText(text_); }

}  // namespace forms
