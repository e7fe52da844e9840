// What a failed dialog leaves for its caller: ErrNumber holds the platform's extended
// error code as the message table's key (32767 - code), so ErrDescription names the
// failure in Japanese; a confirm or a plain cancel leaves 0.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/CommDlgError.h"
#include "platform/win32/FileDlg.h"
#include "platform/win32/FontDlg.h"
#include "tests/dialogs/OwnerFormFixture.h"
#include "tests/dialogs/ScriptedCommonDialogs.h"
#include "tests/support/ScriptedFileDialog.h"

namespace {

enum class Dialog { Open, Save, Color, Font, Printer };

struct ErrCase {
  const char* name;
  Dialog dialog;
  win32::DialogAnswer answer;
  // The key is 32767 minus the extended error code, and 0 when the dialog reported no error.
  std::int32_t errNumber;
  const char16_t* description;
};

class FailedDialog : public testing_dialogs::OwnerFormTest,
                     public ::testing::WithParamInterface<ErrCase> {
 protected:
  rgntest::ScriptedFileDialog file;
  testing_dialogs::ScriptedColorDialog color;
  testing_dialogs::ScriptedFontDialog font;
  testing_dialogs::ScriptedPrintDialog print;
  win32::ScopedUi fileUi = file.Install();
  win32::ScopedUi colorUi = color.Install();
  win32::ScopedUi fontUi = font.Install();
  win32::ScopedUi printUi = print.Install();

  // Queues one answer and then shows one dialog, in that order, because the dialog takes its
  // answer while Show is running. Each call uses up what it queued, so calls can follow one
  // another in a test.
  void Run(Dialog d, win32::DialogAnswer answer) {
    switch (d) {
      case Dialog::Open:
      case Dialog::Save:
        // A confirmed file dialog has to come with a path; a cancel or a failure, where result is
        // 0, gets an empty list.
        file.answers.push_back({answer, answer.result ? std::vector<std::u16string>{u"/x/a.rgp"}
                                                      : std::vector<std::u16string>{}});
        d == Dialog::Open ? dlg.ShowOpen() : dlg.ShowSave();
        break;
      case Dialog::Color:
        color.answers.push_back({answer, 0x102030});
        dlg.ShowColor();
        break;
      // The braces limit the scope of lf: C++ does not allow a jump to a later case label past an
      // initialised variable.
      case Dialog::Font: {
        win32::LOGFONTA lf{};
        lf.lfHeight = -12;
        font.answers.push_back({answer, lf, 0});
        dlg.ShowFont();
        break;
      }
      case Dialog::Printer:
        print.answers.push_back({answer, 1, 1, 1});
        dlg.ShowPrinter();
        break;
    }
  }
};

TEST_P(FailedDialog, LeavesTheMessageTablesKeyAndText) {
  const ErrCase& c = GetParam();
  Run(c.dialog, c.answer);
  EXPECT_EQ(dlg.ErrNumber(), c.errNumber);
  EXPECT_EQ(dlg.ErrDescription(), c.description);
}

// The text for a key without a message of its own. ErrNumber 0 leads here too, so a confirm or a
// cancel yields this text and not an empty one.
constexpr const char16_t* kUnknown = u"未知のｴﾗｰです。";
using win32::DialogAnswer;

// The keys follow from the platform's codes: 0x3002 is 12290, giving 20477; 0x0009 gives 32758;
// 0x2001 is 8193, giving 24574; 0x1008 is 4104, giving 28663. The dialog failure code 0xFFFF is
// the one that makes the key negative, -32768.
INSTANTIATE_TEST_SUITE_P(
    Codes, FailedDialog,
    ::testing::Values(
        ErrCase{"OpenDialogFailure", Dialog::Open, DialogAnswer::Failed(win32::CDERR_DIALOGFAILURE),
                -32768, u"関数がダイアログ ボックスをロードできません。"},
        ErrCase{"SaveBadName", Dialog::Save, DialogAnswer::Failed(win32::FNERR_INVALIDFILENAME),
                20477, u"ファイル名が無効です。"},
        ErrCase{"OpenConfirmed", Dialog::Open, DialogAnswer::Confirmed(), 0, kUnknown},
        ErrCase{"SaveCancelled", Dialog::Save, DialogAnswer::Cancelled(), 0, kUnknown},
        ErrCase{"ColorMemory", Dialog::Color, DialogAnswer::Failed(win32::CDERR_MEMALLOCFAILURE),
                32758, u"関数が、内部のデータ構造にメモリを割り当てられません。"},
        ErrCase{"ColorCancelled", Dialog::Color, DialogAnswer::Cancelled(), 0, kUnknown},
        ErrCase{"FontNoFonts", Dialog::Font, DialogAnswer::Failed(win32::CFERR_NOFONTS), 24574,
                u"フォントが存在しません。"},
        ErrCase{"FontConfirmed", Dialog::Font, DialogAnswer::Confirmed(), 0, kUnknown},
        ErrCase{"PrinterNoDefault", Dialog::Printer,
                DialogAnswer::Failed(win32::PDERR_NODEFAULTPRN), 28663,
                u"通常使うプリンタが設定されていません。"},
        ErrCase{"PrinterNoDriver", Dialog::Printer,
                DialogAnswer::Failed(win32::PDERR_PRINTERNOTFOUND), 28660,
                u"WIN.INI ファイル内の [devices] "
                u"セクションに、必要なプリンタについてのエントリがありません。"},
        ErrCase{"PrinterConfirmed", Dialog::Printer, DialogAnswer::Confirmed(), 0, kUnknown},
        ErrCase{"PrinterCancelled", Dialog::Printer, DialogAnswer::Cancelled(), 0, kUnknown}),
    [](const auto& info) { return std::string(info.param.name); });

// A file dialog clears what an earlier failure left; the colour dialog's confirm keeps it.
class EarlierFailure : public FailedDialog {};

// Run gets its input as arguments and does not call GetParam, which is what lets a plain TEST_F
// use this parameterised fixture.
TEST_F(EarlierFailure, FileDialogClearsIt) {
  Run(Dialog::Color, DialogAnswer::Failed(win32::CDERR_INITIALIZATION));
  EXPECT_EQ(dlg.ErrDescription(), u"関数を初期化できません。");
  Run(Dialog::Color, DialogAnswer::Confirmed());
  // Code 2 became 32767 - 2 = 32765, and the confirmed colour dialog in between has not reset it.
  EXPECT_EQ(dlg.ErrNumber(), 32765);
  Run(Dialog::Open, DialogAnswer::Confirmed());
  // The file dialog does reset it, even though it was confirmed and had no error of its own to
  // report.
  EXPECT_EQ(dlg.ErrNumber(), 0);
}

}  // namespace
