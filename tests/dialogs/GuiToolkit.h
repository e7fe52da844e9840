#pragma once
// The Qt toolkit (offscreen platform) made once for a widget test program.
#include "platform/qt/Toolkit.h"

namespace testing_dialogs {

inline void EnsureToolkit() {
  static int argc = 1;
  static char arg0[] = "dialogs_guitest";
  static char* argv[] = {arg0, nullptr};
  static qtk::Toolkit toolkit(argc, argv);
}

}  // namespace testing_dialogs
