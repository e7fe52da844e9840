// Entry of the widget test program: the toolkit lives exactly as long as the tests.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/qt/Toolkit.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int result = 0;
  {
    qtk::Toolkit toolkit(argc, argv);
    result = RUN_ALL_TESTS();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return result;
}
