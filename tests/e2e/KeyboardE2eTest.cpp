// Buttons from the keyboard alone, through the X server's real key events: Tab moves
// the focus to a button, Enter presses it as Space does.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/MainWindowTest.h"
#include "tests/support/AsciiBitmap.h"

namespace {

using namespace e2e;

// 作成開始 and テスト表示 with empty fields answer with the missing-input message, whose
// box has the main window's caption.
class MainWindowKeys : public MainWindowTest {
 protected:
  // The keyboard in Text1 of the window as it is now (a loaded machine may still be
  // replacing the first one), then `tabs` presses of Tab.
  void TabFromText1(int tabs) {
    main = program->WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u);
    Focus(main);
    ClickAt(main, kText1X, kText1Y);
    for (int i = 0; i < tabs; ++i) Key("Tab");
  }
};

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
    ASSERT_NO_FATAL_FAILURE(TabFromText1(c.tabs));
    Key(c.key);
    EXPECT_TRUE(AnswerMessage()) << "no message: the button was not pressed";
  }
}

// Once a message box or a file dialog is closed, the keys go to the main window again,
// to the button that opened it, wherever the mouse is: also on a display without a
// window manager, where nobody but the program gives its window the keyboard back.
TEST_F(MainWindowKeys, KeysReachTheMainWindowAgainAfterAModalWindow) {
  struct Case {
    const char* name;
    int tabs;         // from Text1 to the button that opens the modal window
    const char* key;  // closes it
    const char* title;
    int tabsAfter;  // from that button to 作成開始 or テスト表示 (empty fields: a message)
  } cases[] = {
      {"message box of 作成開始", 4, "Return", nullptr, 1},
      {"save dialog of 参照", 1, "Escape", "ファイルの保存", 3},
      {"open dialog of 参照", 3, "Escape", "ファイルを開く", 1},
  };
  const Geometry screen = ScreenGeometry();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(TabFromText1(c.tabs));
    Key("space");
    const WindowId modal = c.title ? program->WaitForWindow(c.title, 20s)
                                   : program->WaitForWindow(kMainTitle, 20s, {main});
    ASSERT_NE(modal, 0u) << "the button did not open its window";
    // The window takes the keyboard once it is mapped; the mouse is off every window.
    std::this_thread::sleep_for(500ms);
    MovePointer(screen.width - 1, screen.height - 1);
    Key(c.key);
    ASSERT_TRUE(program->WaitForWindowGone(modal));
    std::this_thread::sleep_for(300ms);
    // No Focus(main) and no click: the keyboard must be back by itself.
    for (int i = 0; i < c.tabsAfter; ++i) Key("Tab");
    Key("Return");
    EXPECT_TRUE(AnswerMessage()) << "the keys after the window closed went nowhere";
  }
}

// The same once the preview is clicked away: the keys go to the main window again.
TEST_F(MainWindowKeys, KeysReachTheMainWindowAgainAfterThePreviewIsClickedAway) {
  rgntest::WriteAsciiBitmap(dir / "block.bmp", rgntest::AsciiRows(40, std::string(60, '#')));
  TypeInto(kText2X, kText2Y, (dir / "block.bmp").string());
  ClickAt(main, kCommand4X, kCommand4Y);
  const WindowId preview = program->WaitForWindow("TestRgn", 20s);
  ASSERT_NE(preview, 0u) << "no preview";
  std::this_thread::sleep_for(500ms);
  const Geometry at = WindowGeometry(preview);
  // Inside the block: the client area starts 4, 22 into the window.
  ClickAtScreen(at.x + 4 + 30, at.y + 22 + 20);
  ASSERT_TRUE(program->WaitForWindowGone(preview));
  const Geometry screen = ScreenGeometry();
  MovePointer(screen.width - 1, screen.height - 1);
  std::this_thread::sleep_for(300ms);
  // テスト表示 had the focus; 作成開始 before it, with Text1 empty, answers with a message.
  Key("shift+Tab");
  Key("Return");
  EXPECT_TRUE(AnswerMessage()) << "the keys after the preview went away went nowhere";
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
