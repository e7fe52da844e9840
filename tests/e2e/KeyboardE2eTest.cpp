// Buttons from the keyboard alone, through the X server's real key events: Tab moves
// the focus to a button, Enter presses it as Space does.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/MainWindowTest.h"

namespace {

using namespace e2e;

// 作成開始 and テスト表示 with empty fields answer with the missing-input message, whose
// box has the main window's caption.
class MainWindowKeys : public MainWindowTest {};

TEST_F(MainWindowKeys, EnterOnAFocusedCommandPressesIt) {
  struct Case {
    const char* name;
    int tabs;  // from Text1: Command1, Text2, Command2, Command3, Command4
    const char* key;
  } cases[] = {
      {"Enter on 作成開始", 4, "Return"},
      {"keypad Enter on テスト表示", 5, "KP_Enter"},
      {"Space on 作成開始", 4, "space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window as it is now (a loaded machine may still be replacing the first one).
    main = program->WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u);
    Focus(main);
    ClickAt(main, kText1X, kText1Y);
    for (int i = 0; i < c.tabs; ++i) Key("Tab");
    Key(c.key);
    EXPECT_TRUE(AnswerMessage()) << "no message: the button was not pressed";
  }
}

std::filesystem::path DemoPath() {
  const char* bin = std::getenv("RGN_BIN_DIR");
  return std::filesystem::path(bin ? bin : ".") / "examples" / "dialogdemo" / "dialogdemo";
}

TEST(DemoKeys, EnterOnTheFocusedButtonOpensItsDialog) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (./test starts Xvfb)";
  ASSERT_TRUE(std::filesystem::exists(DemoPath())) << DemoPath();
  TempDir dir;
  Program program(dir.path(), DemoPath());
  const WindowId demo = program.WaitForWindow("ダイアログ デモ");
  ASSERT_NE(demo, 0u) << "the demo window did not appear";
  Focus(demo);
  // 色の設定... is first in the tab order and has the focus when the window opens.
  Key("Return");
  const WindowId dialog = program.WaitForWindow("色の設定", 15s);
  ASSERT_NE(dialog, 0u) << "Enter did not press 色の設定...";
  Focus(dialog);
  Key("Escape");
  EXPECT_TRUE(program.WaitForWindowGone(dialog));
}

}  // namespace
