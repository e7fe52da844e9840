// The two "参照" buttons as a person at the screen uses them. What the dialog puts in a
// field shows in where "作成開始" then writes its project file.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/MainWindowTest.h"
#include "tests/support/AsciiBitmap.h"

namespace {

using namespace e2e;

const std::string kSaveTitle = "ファイルの保存";
const std::string kOpenTitle = "ファイルを開く";
const std::string kExpectedRgp = " 1; 1; 2\r\n";

class BrowseE2e : public MainWindowTest {
 protected:
  void PrepareFolder() override {
    rgntest::WriteAsciiBitmap(dir / "shape.bmp", {
                                                     "....",
                                                     ".##.",
                                                     "....",
                                                 });
    std::filesystem::create_directory(dir / "sub");
  }

  // Clicks a browse button and waits for its dialog; 0 when none came.
  WindowId OpenDialog(int x, int y, const std::string& title) {
    Focus(main);
    ClickAt(main, x, y);
    const WindowId dialog = program->WaitForWindow(title, 15s);
    if (dialog != 0) Focus(dialog);
    return dialog;
  }

  // Types a name into the dialog's file name field and confirms it with Enter. The
  // field has the focus when the dialog opens; its mnemonic (Alt+N) makes sure of it
  // on a slow machine.
  bool ChooseByTyping(WindowId dialog, const std::string& name) {
    Key("alt+n");
    TypeText(name);
    Key("Return");
    return program->WaitForWindowGone(dialog);
  }

  // Clicks "作成開始" and answers the finished message.
  bool Create() {
    Focus(main);
    ClickAt(main, kCommand3X, kCommand3Y);
    return AnswerMessage();
  }
};

TEST_F(BrowseE2e, SaveDialogFillsTheProjectFieldAndTheNextBrowseOpensThere) {
  TypeInto(kText2X, kText2Y, (dir / "shape.bmp").string());
  TypeInto(kText1X, kText1Y, (dir / "typed-by-hand.rgp").string());

  WindowId dialog = OpenDialog(kCommand1X, kCommand1Y, kSaveTitle);
  ASSERT_NE(dialog, 0u) << "no save dialog";
  // The dialog opens in the program's current directory, so a bare name lands there;
  // the name does not exist yet and is accepted.
  // ASCII only: xdotool types other characters by remapping a key on the fly, which
  // loses keys on a loaded machine; Japanese names are covered by the dialog's own tests.
  ASSERT_TRUE(ChooseByTyping(dialog, "sub/shape.rgp")) << "the dialog did not close";
  ASSERT_TRUE(Create()) << "no finished message";
  EXPECT_EQ(ReadFile(dir / "sub" / "shape.rgp"), kExpectedRgp);
  EXPECT_FALSE(std::filesystem::exists(dir / "typed-by-hand.rgp"));

  // The confirmed dialog left the current directory in "sub": the next one opens there.
  dialog = OpenDialog(kCommand1X, kCommand1Y, kSaveTitle);
  ASSERT_NE(dialog, 0u);
  ASSERT_TRUE(ChooseByTyping(dialog, "next.rgp"));
  ASSERT_TRUE(Create());
  EXPECT_EQ(ReadFile(dir / "sub" / "next.rgp"), kExpectedRgp);
  EXPECT_FALSE(std::filesystem::exists(dir / "next.rgp"));
}

TEST_F(BrowseE2e, OpenDialogFillsTheBitmapField) {
  TypeInto(kText1X, kText1Y, (dir / "from-open.rgp").string());
  const WindowId dialog = OpenDialog(kCommand2X, kCommand2Y, kOpenTitle);
  ASSERT_NE(dialog, 0u) << "no open dialog";
  ASSERT_TRUE(ChooseByTyping(dialog, "shape.bmp"));
  ASSERT_TRUE(Create());
  EXPECT_EQ(ReadFile(dir / "from-open.rgp"), kExpectedRgp);
}

TEST_F(BrowseE2e, CancelLeavesTheFieldAsItWas) {
  TypeInto(kText2X, kText2Y, (dir / "shape.bmp").string());
  TypeInto(kText1X, kText1Y, (dir / "kept.rgp").string());
  const WindowId dialog = OpenDialog(kCommand1X, kCommand1Y, kSaveTitle);
  ASSERT_NE(dialog, 0u);
  Key("alt+n");
  TypeText("not-this.rgp");  // typed, then abandoned
  Key("Escape");
  ASSERT_TRUE(program->WaitForWindowGone(dialog));
  ASSERT_TRUE(Create());
  EXPECT_EQ(ReadFile(dir / "kept.rgp"), kExpectedRgp);
  EXPECT_FALSE(std::filesystem::exists(dir / "not-this.rgp"));
}

}  // namespace
