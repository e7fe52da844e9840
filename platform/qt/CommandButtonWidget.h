#pragma once
// The native widget of a command button: a push button that Enter presses as well as
// Space when it has the keyboard focus, as buttons of the forms toolkit do. Qt itself
// presses only default buttons of dialogs on Enter.
#include <QPushButton>

namespace qtk {

class CommandButtonWidget : public QPushButton {
 public:
  explicit CommandButtonWidget(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace qtk
