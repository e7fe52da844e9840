#pragma once
// The Qt toolkit (offscreen platform) of a widget test program: the shared test main
// (tests/support/GuiMain.cpp) makes it before the tests and ends it after them.
#include <QApplication>

#include <gtest/gtest.h>

namespace rgntest {

// For SetUpTestSuite: the toolkit must exist.
inline void EnsureToolkit() {
  ASSERT_NE(qApp, nullptr) << "the toolkit is made in main() (tests/support/GuiMain.cpp)";
}

}  // namespace rgntest
