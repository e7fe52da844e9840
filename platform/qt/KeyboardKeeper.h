#pragma once
// The keyboard back to a window of the program once the window that had it hides (a
// message box, a file dialog, the preview). A window manager does this on every
// desktop; on an X server without one the keyboard is left with the root window, and
// keys go nowhere until the user clicks a window.
#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace qtk {

class KeyboardKeeper final : public QObject {
 public:
  // Watches every window of the application (an event filter on it).
  KeyboardKeeper();
  ~KeyboardKeeper() override;
  KeyboardKeeper(const KeyboardKeeper&) = delete;
  KeyboardKeeper& operator=(const KeyboardKeeper&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Gives the keyboard to the modal window, else to the window that had it last, when
  // nobody has it.
  void GiveBack();

  std::vector<QPointer<QWidget>> activated_;  // windows by their last activation, latest first
  bool pending_ = false;
};

}  // namespace qtk
