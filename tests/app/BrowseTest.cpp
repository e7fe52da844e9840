// The main window's browse buttons with the scripted file dialog: what each hands the
// dialog, and what becomes of its field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/MainForm.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/CommDlgError.h"
#include "platform/win32/FileDlg.h"
#include "tests/support/CodePageGuard.h"
#include "tests/support/GuiToolkit.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/ScriptedMessageBox.h"

using namespace std::literals;
using rgntest::ScriptedFileDialog;

namespace {

// Runs each test with a scratch folder as the current folder, which is where the first dialog is
// expected to open. Answers are scripted with Confirm or Cancel before the click that uses them;
// the dialog then keeps what it was handed in `shown`, one entry per click.
class BrowseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rgntest::EnsureToolkit(); }

  void SetUp() override {
    saved_ = std::filesystem::current_path();
    // The process id keeps test programs running at the same time out of each other's folder.
    root_ = std::filesystem::temp_directory_path() / ("browse-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "bitmaps");
    std::filesystem::current_path(root_);
  }
  void TearDown() override {
    // The current folder is restored before the removal, so the process is never left standing in
    // a deleted folder.
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(root_);
  }

  std::u16string U16(const std::filesystem::path& p) { return p.u16string(); }

  // 65001 is the UTF-8 code page; the narrow titles, filters and paths are compared as UTF-8
  // bytes. Members are destroyed in reverse order, so the form goes first, and `ui` goes before
  // the `dialog` it was made from.
  rgntest::CodePageGuard cp{65001};
  ScriptedFileDialog dialog;
  win32::ScopedUi ui = dialog.Install();
  rgntest::ScriptedMessageBox boxes;
  app::MainForm form;
  std::filesystem::path saved_, root_;
};

TEST_F(BrowseTest, ProjectFileButtonAsksForASaveFile) {
  form.Text1.Text(u"old.rgp");
  dialog.Confirm({U16(root_ / "新しい形.rgp")});
  form.Command1.Click();
  ASSERT_EQ(dialog.shown.size(), 1u);
  const auto& s = dialog.shown[0];
  EXPECT_EQ(s.request.kind, win32::FileDialogKind::Save);
  EXPECT_EQ(s.title, "ファイルの保存");
  // The s suffix keeps the embedded NULs in the comparison; a plain literal would end at the first
  // one, after the description.
  EXPECT_EQ(s.filter, "リージョンプロジェクト(*.rgp)\0*.rgp\0\0"s);
  EXPECT_EQ(s.record.nFilterIndex, 1u);
  EXPECT_EQ(s.record.Flags, 0x280A04u);
  EXPECT_EQ(s.initialDir, root_.string());
  EXPECT_EQ(s.record.hwndOwner, form.hWnd());
  EXPECT_NE(s.record.hwndOwner, 0);
  EXPECT_EQ(s.file, std::string(255, '\0'));  // no preset name
  EXPECT_EQ(form.Text1.Text(), U16(root_ / "新しい形.rgp"));
  EXPECT_EQ(form.Text2.Text(), u"");
}

TEST_F(BrowseTest, BitmapButtonAsksForAnOpenFile) {
  dialog.Confirm({U16(root_ / "bitmaps" / "絵.bmp")});
  form.Command2.Click();
  ASSERT_EQ(dialog.shown.size(), 1u);
  const auto& s = dialog.shown[0];
  EXPECT_EQ(s.request.kind, win32::FileDialogKind::Open);
  EXPECT_EQ(s.title, "ファイルを開く");
  EXPECT_EQ(s.filter, "ビットマップ(*.bmp)\0*.bmp\0\0"s);
  EXPECT_EQ(s.record.nFilterIndex, 1u);
  EXPECT_EQ(s.record.Flags, 0x280A04u);
  EXPECT_EQ(form.Text2.Text(), U16(root_ / "bitmaps" / "絵.bmp"));
  EXPECT_EQ(form.Text1.Text(), u"");
}

TEST_F(BrowseTest, CancelKeepsTheField) {
  // Runs once with empty fields and once with typed text, so a cancel that cleared the field would
  // show in the second round.
  for (const char16_t* before : {u"", u"typed by hand.rgp"}) {
    form.Text1.Text(before);
    form.Text2.Text(before);
    dialog.Cancel();
    form.Command1.Click();
    dialog.Cancel();
    form.Command2.Click();
    EXPECT_EQ(form.Text1.Text(), before);
    EXPECT_EQ(form.Text2.Text(), before);
  }
  // Cancelling is no error, so none of the four clicks may bring up a message.
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(BrowseTest, NextBrowseOpensInTheFolderOfTheLastChoice) {
  // The choice is made with the bitmap button and the next dialog comes from the project button:
  // the folder carries over from one to the other, while title and filter do not.
  dialog.Confirm({U16(root_ / "bitmaps" / "a.bmp")});
  form.Command2.Click();
  dialog.Cancel();
  form.Command1.Click();
  ASSERT_EQ(dialog.shown.size(), 2u);
  EXPECT_EQ(dialog.shown[1].initialDir, (root_ / "bitmaps").string());
  EXPECT_EQ(dialog.shown[1].title, "ファイルの保存");  // each click starts afresh
  EXPECT_EQ(dialog.shown[1].filter, "リージョンプロジェクト(*.rgp)\0*.rgp\0\0"s);
}

TEST_F(BrowseTest, SeveralFilesGoIntoTheFieldAsTheObjectReportsThem) {
  dialog.Confirm({U16(root_ / "a.bmp"), U16(root_ / "b.bmp")});
  form.Command2.Click();
  // The field gets the folder, a NUL, then the bare names parted by NULs. Without the s suffix the
  // appended text would end at its leading NUL and add nothing.
  EXPECT_EQ(form.Text2.Text(), U16(root_) + u"\0a.bmp\0b.bmp"s);
}

TEST_F(BrowseTest, FailedDialogKeepsTheFieldAndSaysWhy) {
  form.Text2.Text(u"keep.bmp");
  // 255 bytes do not fit the 255-byte buffer with its NUL.
  dialog.Confirm({U16(root_) + u"/" + std::u16string(254 - root_.string().size(), u'x')});
  // If root_ is 20 bytes long, the name gets 254 - 20 = 234 characters, and 20 + 1 for the slash +
  // 234 makes 255 bytes, one more than fits beside the NUL.
  form.Command2.Click();
  EXPECT_EQ(form.Text2.Text(), u"keep.bmp");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, u"変形フォーム作成");
  EXPECT_EQ(boxes.boxes()[0].text, u"選択したファイルのパスが長すぎるため、入力できません。");
  // The mask keeps only the icon bits, so the test fixes the error icon but leaves the buttons
  // open.
  EXPECT_EQ(boxes.boxes()[0].style & 0xF0u, 0x10u);
}

}  // namespace
