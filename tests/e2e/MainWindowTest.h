#pragma once
// The base of the end-to-end tests that drive the main window: the program started in a
// fresh folder, its main window found, the places of its controls, typing into a field
// and answering a message box as a person would.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2e.h"

namespace e2e {

inline const std::string kMainTitle = "変形フォーム作成";

// Client coordinates of the middle of the main window's controls.
constexpr int kText1X = 168, kText1Y = 33;
constexpr int kCommand1X = 288, kCommand1Y = 56;
constexpr int kText2X = 168, kText2Y = 97;
constexpr int kCommand2X = 288, kCommand2Y = 120;
constexpr int kCommand3X = 164, kCommand3Y = 152;
constexpr int kCommand4X = 164, kCommand4Y = 188;

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MainWindowTest : public ::testing::Test {
 protected:
  // Files the program needs before it starts; runs inside SetUp.
  virtual void PrepareFolder() {}

  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (./test starts Xvfb)";
    const std::string error = WaitForDisplay(kDisplayTimeout);
    ASSERT_TRUE(error.empty()) << error;
    PrepareFolder();
    program.emplace(dir.path());
    // A start can take more than the usual 10 s while the desktop tests load the machine.
    main = program->WaitForWindow(kMainTitle, std::chrono::seconds(30));
    ASSERT_NE(main, 0u) << "the main window did not appear";
    Focus(main);
  }

  // Replaces the text of the field at client point (x, y).
  void TypeInto(int x, int y, const std::string& text) {
    Focus(main);
    ClickAt(main, x, y);
    Key("ctrl+a");
    TypeText(text);
  }

  // Waits for the message box over the main window and answers it with Enter; false
  // when none came.
  bool AnswerMessage() {
    using namespace std::chrono_literals;
    const WindowId box = program->WaitForWindow(kMainTitle, 20s, {main});
    if (box == 0) return false;
    Focus(box);
    Key("Return");
    return program->WaitForWindowGone(box);
  }

  TempDir dir;
  std::optional<Program> program;
  WindowId main = 0;
};

}  // namespace e2e
