/*
 * Keeps the caption itself, so text set without a peer is not lost.
 */
#include "platform/forms/Label.h"

namespace forms {

void Label::Caption(const std::u16string& caption) {
  caption_ = caption;
  if (Peer()) Peer()->SetText(caption_);
}

void Label::PushProperties(ControlPeer& peer) { peer.SetText(caption_); }

}  // namespace forms
