// The creation path as a person at the screen takes it.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/MainWindowTest.h"
#include "tests/support/AsciiBitmap.h"

namespace {

using namespace e2e;

using CreationE2e = MainWindowTest;

TEST_F(CreationE2e, TypedPathsClickAndFileBytes) {
  rgntest::WriteAsciiBitmap(dir / "shape.bmp", {
                                                   "######",
                                                   "#.##.r",
                                                   "######",
                                               });
  // The text field has the focus when the window opens.
  TypeText((dir / "shape.rgp").string());
  TypeInto(kText2X, kText2Y, (dir / "shape.bmp").string());
  ClickAt(main, kCommand3X, kCommand3Y);
  ASSERT_TRUE(AnswerMessage()) << "no finished message";
  EXPECT_EQ(ReadFile(dir / "shape.rgp"), " 2; 1; 2\r\n 5; 1; 1\r\n 1; 2; 5\r\n");

  // Again, after retyping the project path by hand: the window stays usable.
  TypeInto(kText1X, kText1Y, (dir / "again.rgp").string());
  ClickAt(main, kCommand3X, kCommand3Y);
  ASSERT_TRUE(AnswerMessage());
  EXPECT_EQ(ReadFile(dir / "again.rgp"), ReadFile(dir / "shape.rgp"));

  RequestClose(main);
  const auto status = program->WaitForExit(5s);
  ASSERT_TRUE(status.has_value()) << "closing the main window did not end the process";
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// With both fields empty the click gives one message and writes nothing.
TEST_F(CreationE2e, EmptyFieldsGiveOneMessage) {
  ClickAt(main, kCommand3X, kCommand3Y);
  ASSERT_TRUE(AnswerMessage());
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(program->Windows(kMainTitle).size(), 1u) << "a second message box showed";
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
