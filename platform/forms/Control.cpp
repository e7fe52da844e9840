/*
 * Holds a control's pixel geometry and state, converts twips on the way in and out, and forwards
 * changes to the peer while one is attached. Construction registers the control with its form and
 * destruction unregisters it, so the form must outlive its controls.
 */
#include "platform/forms/Control.h"

#include <algorithm>

#include "platform/forms/Form.h"
#include "platform/forms/Twips.h"

namespace forms {

Control::Control(Form& parent) : parent_(parent) {
  // Read before AddControl, so the first control gets 0 and the second 1.
  tabIndex_ = static_cast<std::int16_t>(parent.Controls().size());
  parent_.AddControl(*this);
}

Control::~Control() {
  peer_.reset();
  parent_.RemoveControl(*this);
}

Single Control::Left() const { return PixelsToTwipsX(x_); }
Single Control::Top() const { return PixelsToTwipsY(y_); }
Single Control::Width() const { return PixelsToTwipsX(w_); }
Single Control::Height() const { return PixelsToTwipsY(h_); }

// Only the coordinate being set is converted; the other three stay in pixels and pick up no
// rounding.
void Control::Left(Single twips) { SetPixelGeometry(TwipsToPixelsX(twips), y_, w_, h_); }
void Control::Top(Single twips) { SetPixelGeometry(x_, TwipsToPixelsY(twips), w_, h_); }
void Control::Width(Single twips) { SetPixelGeometry(x_, y_, TwipsToPixelsX(twips), h_); }
void Control::Height(Single twips) { SetPixelGeometry(x_, y_, w_, TwipsToPixelsY(twips)); }

void Control::Move(Single left, Single top, Single width, Single height) {
  SetPixelGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                   TwipsToPixelsY(height));
}

void Control::SetPixelGeometry(int x, int y, int width, int height) {
  x_ = x;
  y_ = y;
  // A negative size is stored as 0; positions may be negative.
  w_ = std::max(0, width);
  h_ = std::max(0, height);
  if (peer_) peer_->SetGeometry(x_, y_, w_, h_);
}

void Control::TabIndex(std::int16_t index) {
  tabIndex_ = index;
  parent_.TabOrderChanged();
}

void Control::Visible(Boolean visible) {
  visible_ = visible;
  if (peer_) peer_->SetVisible(IsTrue(visible));
}

void Control::Enabled(Boolean enabled) {
  enabled_ = enabled;
  if (peer_) peer_->SetEnabled(IsTrue(enabled));
}

bool Control::HasFocus() const { return peer_ != nullptr && peer_->HasFocus(); }

void Control::AttachPeer(std::unique_ptr<ControlPeer> peer) {
  peer_ = std::move(peer);
  if (!peer_) return;
  peer_->SetGeometry(x_, y_, w_, h_);
  peer_->SetEnabled(IsTrue(enabled_));
  PushProperties(*peer_);
  // Visibility comes last, so the widget appears with its geometry, enabled state and content
  // already in place.
  peer_->SetVisible(IsTrue(visible_));
}

void Control::DetachPeer() { peer_.reset(); }

}  // namespace forms
