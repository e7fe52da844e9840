#include "platform/qt/KeyboardKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "platform/qt/X11Connection.h"
#include "platform/qt/X11Desktop.h"
#include "platform/qt/X11Shape.h"

namespace qtk {
namespace {

bool TopLevel(const QWidget* w) {
  return w->isWindow() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup;
}

}  // namespace

KeyboardKeeper::KeyboardKeeper() { qApp->installEventFilter(this); }

KeyboardKeeper::~KeyboardKeeper() {
  if (qApp) qApp->removeEventFilter(this);
}

bool KeyboardKeeper::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::WindowActivate && type != QEvent::Hide) || !watched->isWidgetType())
    return false;
  auto* window = static_cast<QWidget*>(watched);
  if (!TopLevel(window)) return false;
  if (type == QEvent::WindowActivate) {
    std::erase_if(activated_, [window](const QPointer<QWidget>& w) { return !w || w == window; });
    activated_.insert(activated_.begin(), window);
    return false;
  }
  // Only an X server without a window manager leaves the keyboard with nobody.
  if (pending_ || !x11::Connection() || x11::WindowManagerRunning()) return false;
  pending_ = true;
  // Once the hide has taken effect and the command that hid the window has returned.
  QTimer::singleShot(0, this, [this] {
    pending_ = false;
    GiveBack();
  });
  return false;
}

void KeyboardKeeper::GiveBack() {
  if (!x11::KeyboardWithNobody()) return;  // a window of ours (or another) has it
  QWidget* target = QApplication::activeModalWidget();
  if (!target || !target->isVisible()) {
    target = nullptr;
    for (const QPointer<QWidget>& w : activated_) {
      if (w && w->isVisible()) {
        target = w;
        break;
      }
    }
  }
  if (target) target->activateWindow();
}

}  // namespace qtk
