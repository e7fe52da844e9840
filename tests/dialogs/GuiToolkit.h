#pragma once
// The Qt toolkit (offscreen platform) for the widget test program. main_guitest.cpp
// makes it before the tests and ends it after them, while Qt is fully alive (a toolkit
// left to the exit handlers would be torn down after Qt's own globals).
#include <QApplication>

#include <gtest/gtest.h>

namespace testing_dialogs {

// For SetUpTestSuite: the toolkit must exist.
inline void EnsureToolkit() { ASSERT_NE(qApp, nullptr) << "the toolkit is made in main()"; }

}  // namespace testing_dialogs
