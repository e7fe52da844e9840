#pragma once
// The keyboard back to a window once the modal window over it closes. A window manager
// does this on every desktop; on an X server without one the keyboard stays with the
// root window, and keys go nowhere until the user clicks the window.
#include <QObject>

namespace qtk {

class ModalFocus final : public QObject {
 public:
  // Watches every window of the application (an event filter on it).
  ModalFocus();
  ~ModalFocus() override;
  ModalFocus(const ModalFocus&) = delete;
  ModalFocus& operator=(const ModalFocus&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qtk
