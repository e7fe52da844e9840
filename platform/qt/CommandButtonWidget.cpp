#include "platform/qt/CommandButtonWidget.h"

#include <QKeyEvent>

namespace qtk {

CommandButtonWidget::CommandButtonWidget(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);  // no default-button frame; Enter is handled below
  setFocusPolicy(Qt::StrongFocus);
}

void CommandButtonWidget::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad's Enter comes with the keypad modifier; any other modifier is a chord
  // that is not ours.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (enter && plain) {
    // A held key presses once, as Space does.
    if (!event->isAutoRepeat() && isEnabled()) click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace qtk
