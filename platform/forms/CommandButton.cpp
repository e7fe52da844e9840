/*
 * Keeps the caption and passes button presses on to the Click handler, if one is set.
 */
#include "platform/forms/CommandButton.h"

namespace forms {

void CommandButton::Caption(const std::u16string& caption) {
  caption_ = caption;
  if (Peer()) Peer()->SetText(caption_);
}

void CommandButton::PerformClick() {
  if (Peer()) {
    Peer()->Click();
  } else if (IsTrue(Enabled())) {
    // Without a widget, the Enabled test above replaces the native one.
    OnPeerClick();
  }
}

void CommandButton::OnPeerClick() {
  if (Click) Click();
}

void CommandButton::PushProperties(ControlPeer& peer) { peer.SetText(caption_); }

}  // namespace forms
