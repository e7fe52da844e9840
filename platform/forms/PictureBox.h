#pragma once
// A box showing a picture at its inner top-left corner, inside a sunken border. With
// AutoSize it takes the size of the picture set into it; ScaleMode 3 measures its
// inner area in pixels.
#include <cstdint>

#include "platform/forms/Control.h"
#include "platform/forms/Picture.h"

namespace forms {

class PictureBox : public Control {
 public:
  explicit PictureBox(Form& parent) : Control(parent) {}

  std::int16_t ScaleMode() const { return static_cast<std::int16_t>(scaleMode_); }
  // 1 twips, 3 pixels; other values are refused (std::invalid_argument).
  void ScaleMode(std::int16_t mode);
  Boolean AutoSize() const { return autoSize_; }
  void AutoSize(Boolean autoSize);
  const forms::Picture& Picture() const { return picture_; }
  void Picture(const forms::Picture& picture);
  std::uint32_t BackColor() const { return backColor_; }
  void BackColor(std::uint32_t bgr);
  // 0 none, 1 fixed single (a 2-pixel sunken border, the default).
  std::int16_t BorderStyle() const { return borderStyle_; }
  void BorderStyle(std::int16_t style);

  // Inner size, in ScaleMode units.
  Single ScaleWidth() const;
  Single ScaleHeight() const;
  // The colour shown at (x, y) in ScaleMode units as 0x00BBGGRR: the picture's where
  // it reaches, the back colour elsewhere inside, -1 outside the inner area.
  std::int32_t Point(Single x, Single y) const;

  bool TakesFocus() const override { return false; }
  ControlKind Kind() const override { return ControlKind::PictureBox; }

 protected:
  void PushProperties(ControlPeer& peer) override;

 private:
  int BorderPixels() const { return borderStyle_ != 0 ? 2 : 0; }
  void FitToPicture();

  ScaleModeKind scaleMode_ = ScaleModeKind::Twips;
  Boolean autoSize_ = False;
  forms::Picture picture_;
  std::uint32_t backColor_ = 0x00F0F0F0;
  std::int16_t borderStyle_ = 1;
};

}  // namespace forms
