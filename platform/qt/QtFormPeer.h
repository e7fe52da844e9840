#pragma once
// The native side of one form: owns its FormWindow, registers it in the layer's
// window table (win32::RegisterWindow) and applies window shapes to it.
#include <QPoint>
#include <QPointer>
#include <optional>

#include "platform/forms/FormPeer.h"
#include "platform/qt/FormWindow.h"
#include "platform/win32/Window.h"

namespace qtk {

class QtFormPeer : public forms::FormPeer, public win32::WindowPeer {
 public:
  explicit QtFormPeer(forms::Form& form);
  ~QtFormPeer() override;

  FormWindow* window() const { return window_; }

  // forms::FormPeer
  win32::HWND Handle() const override { return handle_; }
  std::unique_ptr<forms::ControlPeer> CreateControl(forms::Control& control,
                                                    forms::ControlKind kind) override;
  void SetCaption(const std::u16string& caption) override;
  void SetFrame(const forms::FrameSettings& frame) override;
  void SetBackColor(std::uint32_t bgr) override;
  void SetPicture(const forms::Picture& picture) override;
  void SetMousePointer(forms::MousePointerKind pointer) override;
  void SetFont(const forms::Font& font) override;
  void SetClientSize(int width, int height) override;
  void MoveClient(int x, int y) override;
  void CenterOnScreen(int outerWidth, int outerHeight, int frameLeft, int frameTop) override;
  void SetTabOrder(const std::vector<forms::ControlPeer*>& order) override;
  void Show() override;
  void Hide() override;
  bool IsVisible() const override;

  // win32::WindowPeer
  void ApplyShape(std::span<const win32::RECT> rects, bool shaped, bool redraw) override;

 private:
  QPointer<FormWindow> window_;
  win32::HWND handle_ = 0;
  // Where the window was when it was last hidden, kept where the window manager would
  // put it back elsewhere (weston): the next show asks for this place on a new window.
  std::optional<QPoint> hiddenAt_;
};

}  // namespace qtk
