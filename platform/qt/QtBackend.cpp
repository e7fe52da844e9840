#include "platform/qt/QtBackend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>
#include <cmath>

#include "platform/forms/Picture.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtFormPeer.h"
#include "platform/qt/QtPictureDecoder.h"
#include "platform/qt/X11Shape.h"

namespace qtk {
namespace {

int RoundDpi(double dpi) { return dpi > 0 ? static_cast<int>(std::lround(dpi)) : 96; }

// How long the message pass waits, at most, for windows shown just before to be mapped
// by the window manager and painted once.
constexpr int kFirstPaintWaitMs = 200;

std::vector<FormWindow*> VisibleForms() {
  std::vector<FormWindow*> forms;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<FormWindow*>(widget);
    if (window && window->isVisible()) forms.push_back(window);
  }
  return forms;
}

// How long it waits, at most, for a window manager to take a window shown just before.
constexpr int kManagerWaitMs = 500;

bool AnyAwaitsFirstPaint() {
  for (FormWindow* window : VisibleForms())
    if (window->awaitsFirstPaint()) return true;
  return false;
}

// A window shown just before that the window manager has not taken yet (no WM_STATE).
// Under the X servers of Wayland compositors a window hidden before that stays on the
// screen for good: the compositor maps its surface after the window has gone.
bool AnyAwaitsManager() {
  for (FormWindow* window : VisibleForms())
    if (window->awaitsManager()) {
      if (window->internalWinId() != 0 && !x11::ManagedByWindowManager(window->nativeId()))
        return true;
      window->noteManaged();
    }
  return false;
}

}  // namespace

std::unique_ptr<forms::FormPeer> QtBackend::CreateForm(forms::Form& form) {
  return std::make_unique<QtFormPeer>(form);
}

forms::Picture QtBackend::DecodePicture(const std::u16string& path) {
  return DecodePictureFile(path);
}

void QtBackend::DoEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Under a window manager a window shown just before is mapped, exposed and painted
  // only some milliseconds later: wait for that, a bounded time, so that it really
  // shows what it should. On a bare X server it is painted at once.
  QElapsedTimer clock;
  clock.start();
  const bool manager = x11::WindowManagerRunning();
  while ((AnyAwaitsFirstPaint() && clock.elapsed() < kFirstPaintWaitMs) ||
         (manager && clock.elapsed() < kManagerWaitMs && AnyAwaitsManager())) {
    QThread::msleep(1);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  // Paint the visible forms now, so that one pass shows them painted.
  for (FormWindow* window : VisibleForms()) window->repaint();
}

void QtBackend::BeforeEnd() {
  // A shaped window left on screen makes the X server repaint what lies under each of
  // its rectangles once the process is gone, which can stall the whole display for
  // seconds. Taken off the screen and given back its rectangle first, it costs nothing.
  bool any = false;
  for (FormWindow* window : VisibleForms()) {
    if (!window->isShaped()) continue;
    window->hide();
    x11::ClearShape(window->nativeId());
    any = true;
  }
  if (any) x11::Sync();
}

int QtBackend::LogicalDpiX() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? RoundDpi(screen->logicalDotsPerInchX()) : 96;
}

int QtBackend::LogicalDpiY() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? RoundDpi(screen->logicalDotsPerInchY()) : 96;
}

win32::HWND QtBackend::ActiveWindow() const {
  auto* window = qobject_cast<FormWindow*>(QApplication::activeWindow());
  return window ? window->handle() : 0;
}

std::u16string QtBackend::DefaultFontName() const {
  return FromQString(QApplication::font().family());
}

int QtBackend::Run() { return QApplication::exec(); }

}  // namespace qtk
