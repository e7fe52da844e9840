// Starting a dialog by setting Action: every number, what it stores and what it shows.
#include <gtest/gtest.h>

#include "tests/dialogs/OwnerFormFixture.h"
#include "tests/dialogs/ScriptedCommonDialogs.h"
#include "tests/support/ScriptedFileDialog.h"

using testing_dialogs::ThrowsDialogError;

namespace {

class ActionSet : public testing_dialogs::OwnerFormTest {
 protected:
  rgntest::ScriptedFileDialog files;
  testing_dialogs::ScriptedColorDialog colors;
  testing_dialogs::ScriptedFontDialog fonts;
  testing_dialogs::ScriptedPrintDialog printers;
  testing_dialogs::ScriptedHelp help;
  // Starts from a copy of the current backend, so the members not replaced here keep what was
  // already installed.
  win32::ScopedUi ui = [this] {
    win32::UiBackend b = win32::CurrentUi();
    b.fileDialog = &files;
    b.colorDialog = &colors;
    b.fontDialog = &fonts;
    b.printDialog = &printers;
    b.help = &help;
    return win32::ScopedUi(b);
  }();

  // How many times each dialog was shown: open, save, colour, font, print, help.
  std::array<std::size_t, 6> Shown() const {
    std::size_t open = 0, save = 0;
    for (const auto& f : files.shown)
      (f.request.kind == win32::FileDialogKind::Open ? open : save)++;
    return {open,
            save,
            colors.shown.size(),
            fonts.shown.size(),
            printers.shown.size(),
            help.calls.size()};
  }
};

struct ActionCase {
  std::int16_t number;
  int shows;  // index into Shown(), or -1 for nothing
};

class ActionNumber : public ActionSet, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionNumber, StoresTheNumberAndStartsItsDialog) {
  // The help settings are made for every case, so number 6 has something to call and the other
  // numbers show that the settings alone start nothing.
  dlg.HelpFile(u"a.hlp");
  dlg.HelpCommand(1);
  dlg.Action(GetParam().number);
  EXPECT_EQ(dlg.Action(), GetParam().number);
  std::array<std::size_t, 6> expected{};
  // The sign is tested first because -1 cast to size_t would index far outside the array.
  // Comparing whole arrays also proves that no second dialog opened.
  if (GetParam().shows >= 0) expected[static_cast<std::size_t>(GetParam().shows)] = 1;
  EXPECT_EQ(Shown(), expected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, ActionNumber,
                         ::testing::Values(ActionCase{1, 0}, ActionCase{2, 1}, ActionCase{3, 2},
                                           ActionCase{4, 3}, ActionCase{5, 4}, ActionCase{6, 5},
                                           ActionCase{0, -1}, ActionCase{7, -1}, ActionCase{-1, -1},
                                           ActionCase{32767, -1}, ActionCase{-32768, -1}),
                         [](const auto& info) {
                           // googletest names may not contain a minus sign, so -1 becomes "minus1"
                           // and 7 becomes "n7". Negating as int keeps -32768 in range.
                           const int n = info.param.number;
                           return (n < 0 ? "minus" : "n") + std::to_string(n < 0 ? -n : n);
                         });

TEST_F(ActionSet, OutcomeIsTheStartedDialogs) {
  colors.Confirm(0x00FF00);
  dlg.Action(3);
  EXPECT_EQ(dlg.Color(), 0x00FF00);
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::False);
  dlg.CancelError(cCommonDlg::True);
  dlg.Action(5);  // cancelled by the empty script
  // CancelButton goes from False to True, so the second dialog's outcome replaced the first's;
  // CancelError being True raises nothing.
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::True);
}

TEST_F(ActionSet, HelpWithEmptyFileCallsNoEngine) {
  dlg.HelpFile(u"");
  dlg.HelpCommand(1);
  dlg.Action(6);
  EXPECT_EQ(dlg.Action(), 6);
  EXPECT_TRUE(help.calls.empty());
}

TEST(ActionWithoutOwner, ErrorsOfTheStartedDialogReachTheCaller) {
  testing_dialogs::ScriptedColorDialog colors;
  testing_dialogs::ScriptedFontDialog fonts;
  testing_dialogs::ScriptedPrintDialog printers;
  win32::UiBackend b = win32::CurrentUi();
  b.colorDialog = &colors;
  b.fontDialog = &fonts;
  b.printDialog = &printers;
  win32::ScopedUi ui(b);
  cCommonDlg dlg;
  EXPECT_TRUE(ThrowsDialogError([&] { dlg.Action(4); }, 91));
  // The number reads back although the call threw, so it is stored before the dialog starts.
  EXPECT_EQ(dlg.Action(), 4);
  EXPECT_TRUE(ThrowsDialogError([&] { dlg.Action(3); }, 91));
  EXPECT_EQ(dlg.Action(), 3);
  dlg.HelpFile(u"a.hlp");
  dlg.HelpCommand(1);
  EXPECT_TRUE(ThrowsDialogError([&] { dlg.Action(6); }, 91));
  // The file and print dialogs end silently.
  EXPECT_NO_THROW(dlg.Action(1));
  EXPECT_EQ(dlg.Action(), 1);
  EXPECT_NO_THROW(dlg.Action(5));
  EXPECT_EQ(dlg.Action(), 5);
}

}  // namespace
