/*
 * Keeps the picture, colours, border and scale of a box control and passes changes on to its
 * native peer. Setters store the value first and then tell the peer if there is one; those that
 * can alter the needed size end in FitToPicture. ScaleWidth, ScaleHeight and Point work from the
 * pixel geometry less the border, converting to or from twips as scaleMode_ asks.
 */
#include "platform/forms/PictureBox.h"

#include <cmath>
#include <stdexcept>

#include "platform/forms/Twips.h"

namespace forms {

void PictureBox::ScaleMode(std::int16_t mode) {
  if (mode != static_cast<std::int16_t>(ScaleModeKind::Twips) &&
      mode != static_cast<std::int16_t>(ScaleModeKind::Pixels)) {
    throw std::invalid_argument("PictureBox::ScaleMode: only 1 (twips) and 3 (pixels)");
  }
  scaleMode_ = static_cast<ScaleModeKind>(mode);
}

void PictureBox::AutoSize(Boolean autoSize) {
  autoSize_ = autoSize;
  FitToPicture();
}

void PictureBox::Picture(const forms::Picture& picture) {
  picture_ = picture;
  if (Peer()) Peer()->SetPicture(picture_);
  FitToPicture();
}

void PictureBox::BackColor(std::uint32_t bgr) {
  // The top byte is cleared, so a back colour returned by Point can never be mistaken for its -1.
  backColor_ = bgr & 0xFFFFFF;
  if (Peer()) Peer()->SetBackColor(backColor_);
}

void PictureBox::BorderStyle(std::int16_t style) {
  borderStyle_ = style != 0 ? 1 : 0;
  if (Peer()) Peer()->SetBorderWidth(BorderPixels());
  FitToPicture();
}

void PictureBox::FitToPicture() {
  // With no picture or AutoSize off the box keeps the size it has; it does not shrink back.
  if (!IsTrue(autoSize_) || picture_.IsEmpty()) return;
  // The border lies on both sides: a 100-pixel-wide picture in a 2-pixel border needs a
  // 104-pixel-wide box.
  const int border = 2 * BorderPixels();
  SetPixelGeometry(PixelLeft(), PixelTop(), picture_.Width() + border, picture_.Height() + border);
}

Single PictureBox::ScaleWidth() const {
  const int inner = std::max(0, PixelWidth() - 2 * BorderPixels());
  return scaleMode_ == ScaleModeKind::Pixels ? static_cast<Single>(inner) : PixelsToTwipsX(inner);
}

Single PictureBox::ScaleHeight() const {
  const int inner = std::max(0, PixelHeight() - 2 * BorderPixels());
  return scaleMode_ == ScaleModeKind::Pixels ? static_cast<Single>(inner) : PixelsToTwipsY(inner);
}

std::int32_t PictureBox::Point(Single x, Single y) const {
  double px = x, py = y;
  if (scaleMode_ == ScaleModeKind::Twips) {
    px /= TwipsPerPixelX();
    py /= TwipsPerPixelY();
  }
  // Infinities and NaN must go before the integer casts below, which are undefined for them.
  if (!std::isfinite(px) || !std::isfinite(py)) return -1;
  // Floor, not truncation: -0.5 becomes -1 and is refused, where a plain cast would make it pixel
  // 0. The range is tested while still in double, so a huge value cannot overflow the cast.
  const double ix = std::floor(px), iy = std::floor(py);
  const int innerW = PixelWidth() - 2 * BorderPixels();
  const int innerH = PixelHeight() - 2 * BorderPixels();
  if (ix < 0 || iy < 0 || ix >= innerW || iy >= innerH) return -1;
  const auto cx = static_cast<std::int32_t>(ix), cy = static_cast<std::int32_t>(iy);
  if (!picture_.IsEmpty() && cx < picture_.Width() && cy < picture_.Height()) {
    return static_cast<std::int32_t>(picture_.ColorAt(cx, cy));
  }
  return static_cast<std::int32_t>(backColor_);
}

void PictureBox::PushProperties(ControlPeer& peer) {
  peer.SetBorderWidth(BorderPixels());
  peer.SetBackColor(backColor_);
  peer.SetPicture(picture_);
}

}  // namespace forms
