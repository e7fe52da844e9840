#pragma once
// What a control asks of its native widget; implemented in platform/qt. Geometry is
// in pixels relative to the form's client area.
#include <cstdint>
#include <string>

namespace forms {

class Picture;

enum class ControlKind { Label, TextBox, CommandButton, PictureBox, CheckBox };

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void SetGeometry(int x, int y, int width, int height) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // The caption of a label, button or check box, the text of a text box.
  virtual void SetText(const std::u16string& text) = 0;
  virtual void SetFocus() = 0;
  virtual bool HasFocus() const = 0;
  // Picture boxes: the picture drawn at the inner top-left, the colour around it and
  // the width of the sunken border in pixels.
  virtual void SetPicture(const Picture& picture) = 0;
  virtual void SetBackColor(std::uint32_t bgr) = 0;
  virtual void SetBorderWidth(int pixels) = 0;
  // Presses a button as the user would (the click event follows).
  virtual void Click() = 0;
  // Check boxes: shows the value the program set (no change event follows).
  virtual void SetChecked(bool checked) = 0;
};

}  // namespace forms
