#pragma once
// A push button with its click event.
#include <functional>
#include <string>

#include "platform/forms/Control.h"

namespace forms {

class CommandButton : public Control {
 public:
  explicit CommandButton(Form& parent) : Control(parent) {}
  const std::u16string& Caption() const { return caption_; }
  void Caption(const std::u16string& caption);
  ControlKind Kind() const override { return ControlKind::CommandButton; }

  // The click event: runs when the user presses the button.
  std::function<void()> Click;
  // Presses the button as the user would: through the native button when there is
  // one, so disabled buttons do not click.
  void PerformClick();
  void OnPeerClick() override;

 protected:
  void PushProperties(ControlPeer& peer) override;

 private:
  std::u16string caption_;
};

}  // namespace forms
