#pragma once
// The native widget of one control: a QLabel, QLineEdit, push button, QCheckBox or
// PictureWidget at a fixed pixel geometry inside the form's client area (no layouts).
#include <QPointer>
#include <QWidget>

#include "platform/forms/Control.h"
#include "platform/forms/ControlPeer.h"

namespace qtk {

class QtControlPeer : public forms::ControlPeer {
 public:
  QtControlPeer(forms::Control& control, forms::ControlKind kind, QWidget* parent);
  ~QtControlPeer() override;

  QWidget* widget() const { return widget_; }
  forms::ControlKind kind() const { return kind_; }

  void SetGeometry(int x, int y, int width, int height) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void SetText(const std::u16string& text) override;
  void SetFocus() override;
  bool HasFocus() const override;
  void SetPicture(const forms::Picture& picture) override;
  void SetBackColor(std::uint32_t bgr) override;
  void SetBorderWidth(int pixels) override;
  void Click() override;
  void SetChecked(bool checked) override;

 private:
  forms::ControlKind kind_;
  QPointer<QWidget> widget_;
};

}  // namespace qtk
