#pragma once
// Base of all controls. Positions and sizes are in twips relative to the form's client
// area, kept in whole pixels (rounded to the nearest). A control keeps its properties
// before its form has a native window and hands them to its widget when it is made.
#include <cstdint>
#include <memory>

#include "platform/forms/ControlPeer.h"
#include "platform/forms/Types.h"

namespace forms {

class Form;

class Control {
 public:
  explicit Control(Form& parent);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Form& Parent() { return parent_; }
  const Form& Parent() const { return parent_; }

  Single Left() const;
  void Left(Single twips);
  Single Top() const;
  void Top(Single twips);
  Single Width() const;
  void Width(Single twips);
  Single Height() const;
  void Height(Single twips);
  void Move(Single left, Single top, Single width, Single height);

  std::int16_t TabIndex() const { return tabIndex_; }
  void TabIndex(std::int16_t index);
  Boolean Visible() const { return visible_; }
  void Visible(Boolean visible);
  Boolean Enabled() const { return enabled_; }
  void Enabled(Boolean enabled);

  // Whether the control can take the keyboard focus at all (labels cannot).
  virtual bool TakesFocus() const { return true; }
  virtual ControlKind Kind() const = 0;
  // True when the control holds the keyboard focus of its form.
  bool HasFocus() const;

  // Pixel geometry (client coordinates).
  int PixelLeft() const { return x_; }
  int PixelTop() const { return y_; }
  int PixelWidth() const { return w_; }
  int PixelHeight() const { return h_; }
  void SetPixelGeometry(int x, int y, int width, int height);

  // For the form: makes and drops the native widget.
  void AttachPeer(std::unique_ptr<ControlPeer> peer);
  void DetachPeer();
  ControlPeer* Peer() const { return peer_.get(); }

  // For the native widget: events.
  virtual void OnPeerClick() {}
  virtual void OnPeerTextChanged(const std::u16string&) {}
  virtual void OnPeerValueChanged(bool) {}

 protected:
  // Hands the kind's own properties to a new peer.
  virtual void PushProperties(ControlPeer&) {}

 private:
  Form& parent_;
  std::unique_ptr<ControlPeer> peer_;
  int x_ = 0, y_ = 0, w_ = 100, h_ = 30;
  std::int16_t tabIndex_ = 0;
  Boolean visible_ = True;
  Boolean enabled_ = True;
};

}  // namespace forms
