#pragma once
// What a form asks of its native top-level window; implemented in platform/qt.
// Geometry is the client area's, in screen pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/ControlPeer.h"
#include "platform/forms/Types.h"
#include "platform/win32/Types.h"

namespace forms {

class Control;
class Picture;
struct Font;

struct FrameSettings {
  BorderStyleKind borderStyle = BorderStyleKind::Sizable;
  bool controlBox = true;
  bool minButton = true;
  bool maxButton = true;
};

class FormPeer {
 public:
  virtual ~FormPeer() = default;
  // The handle the window registered under (win32::RegisterWindow).
  virtual win32::HWND Handle() const = 0;
  virtual std::unique_ptr<ControlPeer> CreateControl(Control& control, ControlKind kind) = 0;

  virtual void SetCaption(const std::u16string& caption) = 0;
  virtual void SetFrame(const FrameSettings& frame) = 0;
  virtual void SetBackColor(std::uint32_t bgr) = 0;
  virtual void SetPicture(const Picture& picture) = 0;
  virtual void SetMousePointer(MousePointerKind pointer) = 0;
  virtual void SetFont(const Font& font) = 0;
  virtual void SetClientSize(int width, int height) = 0;
  virtual void MoveClient(int x, int y) = 0;
  // Top-left of the client area that centres a window of this outer size on the screen.
  virtual void CenterOnScreen(int outerWidth, int outerHeight, int frameLeft, int frameTop) = 0;
  // Keyboard order of the focusable controls, first to last.
  virtual void SetTabOrder(const std::vector<ControlPeer*>& order) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() const = 0;
};

}  // namespace forms
