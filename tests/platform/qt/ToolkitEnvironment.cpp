/*
 * Reaches the native widgets behind forms and controls, and runs the event loop until a test's
 * condition holds or time runs out.
 */
#include "tests/platform/qt/ToolkitEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "platform/qt/QtControlPeer.h"
#include "platform/qt/QtWindows.h"
#include "platform/qt/Toolkit.h"

namespace rgntest {
QWidget* WidgetOf(const forms::Control& control) {
  auto* peer = dynamic_cast<qtk::QtControlPeer*>(control.Peer());
  return peer ? peer->widget() : nullptr;
}

QWidget* WindowOf(forms::Form& form) { return qtk::WidgetFor(form.hWnd()); }

// The condition is tested before the clock, so one that already holds returns true without running
// any event.
bool WaitForImpl(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 1000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(5);
  }
  return true;
}

}  // namespace rgntest
