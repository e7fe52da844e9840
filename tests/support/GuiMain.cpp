// The entry of every widget test program: the Qt toolkit lives exactly as long as the
// tests (a toolkit left to the exit handlers would be torn down after Qt's own globals),
// and a test that leaves a window on screen fails, naming the window.
#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

#include "platform/qt/Toolkit.h"

namespace {

class WindowsLeftOpen : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    // Windows of forms that are gone are deleted once the posted deletions run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::string open;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) open += " \"" + w->windowTitle().toStdString() + "\"";
    if (!open.empty()) ADD_FAILURE() << "windows left open at the end of the test:" << open;
    // The next test starts with none either way.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) w->hide();
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  int result = 0;
  {
    qtk::Toolkit toolkit(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new WindowsLeftOpen);
    result = RUN_ALL_TESTS();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return result;
}
