#include "platform/qt/ModalFocus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/qt/X11Connection.h"
#include "platform/qt/X11Desktop.h"

namespace qtk {

ModalFocus::ModalFocus() { qApp->installEventFilter(this); }

ModalFocus::~ModalFocus() {
  if (qApp) qApp->removeEventFilter(this);
}

bool ModalFocus::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Hide || !watched->isWidgetType()) return false;
  auto* closed = static_cast<QWidget*>(watched);
  if (!closed->isWindow() || !closed->isModal() || !closed->parentWidget()) return false;
  // Only an X server without a window manager leaves the keyboard nowhere.
  if (!x11::Connection() || x11::WindowManagerRuns()) return false;
  QPointer<QWidget> owner = closed->parentWidget()->window();
  // After the modal loop has ended; not while another modal window has come up.
  QTimer::singleShot(0, owner, [owner] {
    if (owner && owner->isVisible() && !QApplication::activeModalWidget()) owner->activateWindow();
  });
  return false;
}

}  // namespace qtk
