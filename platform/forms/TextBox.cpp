#include "platform/forms/TextBox.h"

namespace forms {

std::u16string FirstLine(std::u16string_view text) {
  return std::u16string(text.substr(0, text.find_first_of(u"\r\n")));
}

void TextBox::Text(const std::u16string& text) {
  text_ = FirstLine(text);
  if (Peer()) Peer()->SetText(text_);
}

void TextBox::OnPeerTextChanged(const std::u16string& text) {
  text_ = FirstLine(text);
  // A native field that let a line break in gets the cut text back.
  if (text_.size() != text.size() && Peer()) Peer()->SetText(text_);
}

void TextBox::SetFocus() {
  if (Peer()) Peer()->SetFocus();
}

void TextBox::PushProperties(ControlPeer& peer) { peer.SetText(text_); }

}  // namespace forms
