// The colour dialog: ChooseColorA's checks, the record cCommonDlg hands over, and the
// outcome of a confirm, a cancel and a failure.
#include <gtest/gtest.h>

#include "platform/win32/ColorDlg.h"
#include "platform/win32/CommDlgError.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Module.h"
#include "tests/dialogs/OwnerFormFixture.h"
#include "tests/dialogs/ScriptedCommonDialogs.h"

using testing_dialogs::ScriptedColorDialog;
using testing_dialogs::ThrowsDialogError;

namespace {

// Value expected in each of the sixteen custom colour entries whenever ShowColor hands the table
// over.
constexpr win32::COLORREF kWhite = 0xFFFFFF;

// --- ChooseColorA ------------------------------------------------------------------

struct ColorCheckCase {
  const char* name;
  // Breaks one thing in a record that is otherwise valid, so the reported error can only come from
  // that change.
  void (*edit)(win32::CHOOSECOLORA&);
  win32::DWORD error;
};

class ChooseColorChecks : public ::testing::TestWithParam<ColorCheckCase> {};

TEST_P(ChooseColorChecks, FailsWithoutShowingTheDialog) {
  ScriptedColorDialog dialog;
  auto ui = dialog.Install();
  win32::COLORREF custom[16] = {};
  win32::CHOOSECOLORA cc{};
  cc.lStructSize = win32::kChooseColorSize;
  cc.lpCustColors = custom;
  // A nonzero marker: the last check would notice if a rejected call wrote to the result.
  cc.rgbResult = 0x00AA00;
  GetParam().edit(cc);
  EXPECT_EQ(win32::ChooseColorA(&cc), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), GetParam().error);
  EXPECT_TRUE(dialog.shown.empty());
  EXPECT_EQ(cc.rgbResult, 0x00AA00u);
}

// Each row fails a different check. 40 is not the 36 bytes the record must state, the hook row
// leaves lpfnHook null from the value initialisation, and 0x7777 is not the handle of a known
// window.
INSTANTIATE_TEST_SUITE_P(
    Record, ChooseColorChecks,
    ::testing::Values(
        ColorCheckCase{"WrongSize", [](win32::CHOOSECOLORA& cc) { cc.lStructSize = 40; },
                       win32::CDERR_STRUCTSIZE},
        ColorCheckCase{"NoCustomColors", [](win32::CHOOSECOLORA& cc) { cc.lpCustColors = nullptr; },
                       win32::CDERR_INITIALIZATION},
        ColorCheckCase{"HookFlagWithoutHook",
                       [](win32::CHOOSECOLORA& cc) { cc.Flags = win32::CC_ENABLEHOOK; },
                       win32::CDERR_NOHOOK},
        ColorCheckCase{"TemplateFlag",
                       [](win32::CHOOSECOLORA& cc) { cc.Flags = win32::CC_ENABLETEMPLATE; },
                       win32::CDERR_FINDRESFAILURE},
        ColorCheckCase{"UnknownOwner", [](win32::CHOOSECOLORA& cc) { cc.hwndOwner = 0x7777; },
                       win32::CDERR_DIALOGFAILURE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChooseColor, NoBackendFailsAsADialogThatCannotBeCreated) {
  // The record below passes the checks on its fields, so the failure comes from the empty backend
  // alone.
  win32::ScopedUi none(win32::UiBackend{});
  win32::COLORREF custom[16] = {};
  win32::CHOOSECOLORA cc{};
  cc.lStructSize = win32::kChooseColorSize;
  cc.lpCustColors = custom;
  EXPECT_EQ(win32::ChooseColorA(&cc), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), win32::CDERR_DIALOGFAILURE);
}

TEST(ChooseColor, StartingColourNeedsRgbInit) {
  win32::CHOOSECOLORA cc{};
  cc.rgbResult = 0x336699;
  // Without CC_RGBINIT the stored 0x336699 is ignored and the dialog starts from 0.
  EXPECT_EQ(win32::InitialColor(cc), 0u);
  cc.Flags = win32::CC_RGBINIT | win32::CC_FULLOPEN;
  EXPECT_EQ(win32::InitialColor(cc), 0x336699u);
}

TEST(ChooseColor, CancelLeavesTheRecordAndClearsTheError) {
  ScriptedColorDialog dialog;
  auto ui = dialog.Install();
  // Plants a stale code. Cancel and failure both return FALSE, so callers tell them apart by the
  // extended error, which a cancel must therefore reset to 0.
  win32::SetCommDlgExtendedError(0x1234);
  win32::COLORREF custom[16] = {};
  win32::CHOOSECOLORA cc{};
  cc.lStructSize = win32::kChooseColorSize;
  cc.lpCustColors = custom;
  cc.rgbResult = 0x0000FF;
  dialog.Cancel();
  EXPECT_EQ(win32::ChooseColorA(&cc), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), 0u);
  EXPECT_EQ(cc.rgbResult, 0x0000FFu);
}

// --- ShowColor ---------------------------------------------------------------------

class ShowColor : public testing_dialogs::OwnerFormTest {
 protected:
  ScriptedColorDialog dialog;
  // Declared after dialog so that it is destroyed first, while the object it installed still
  // exists.
  win32::ScopedUi ui = dialog.Install();
};

TEST_F(ShowColor, HandsOverTheRecord) {
  dlg.Color(0x102030);
  dlg.Flags(win32::CC_RGBINIT | win32::CC_FULLOPEN);
  dialog.Cancel();
  dlg.ShowColor();
  ASSERT_EQ(dialog.shown.size(), 1u);
  const auto& s = dialog.shown[0];
  const win32::CHOOSECOLORA& r = s.record;
  EXPECT_EQ(r.lStructSize, 36u);
  EXPECT_EQ(r.hwndOwner, form.hWnd());
  // Guards the comparison above, which would also hold if both handles were 0.
  EXPECT_NE(r.hwndOwner, 0);
  EXPECT_EQ(r.hInstance, win32::GetModuleHandleA(nullptr));
  EXPECT_EQ(r.rgbResult, 0x102030u);
  EXPECT_EQ(r.Flags, win32::CC_RGBINIT | win32::CC_FULLOPEN) << "no flag added";
  EXPECT_EQ(r.lCustData, 0);
  EXPECT_EQ(r.lpfnHook, nullptr);
  EXPECT_EQ(s.templateName, std::optional<std::string>("0"));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.custom[i], kWhite) << i;
}

TEST_F(ShowColor, FlagsZeroGoesAsZero) {
  dialog.Cancel();
  // Flags was not set in this test, so 0 must go out as it is, with no default put in its place.
  dlg.ShowColor();
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0].record.Flags, 0u);
}

TEST_F(ShowColor, TableIsWhiteAgainInEveryCall) {
  dialog.Confirm(0x0000FF);  // the scripted user also defines a custom colour
  dialog.Confirm(0x00FF00);
  // The first call's table is altered while the dialog is up; the second must start from a freshly
  // filled one, so custom colours do not carry over between calls.
  dlg.ShowColor();
  dlg.ShowColor();
  ASSERT_EQ(dialog.shown.size(), 2u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dialog.shown[1].custom[i], kWhite) << i;
}

TEST_F(ShowColor, TableIsInALockedBlockForTheCallOnly) {
  // Counts are compared with this baseline and not with 0, so blocks held elsewhere do not disturb
  // the test.
  const std::size_t before = win32::GlobalBlocksInUse();
  std::size_t during = 0;
  // The block exists only while the dialog is up, so the count has to be taken from inside the
  // dialog's own callback. The member named during is a pointer back to the local variable of the
  // same name.
  struct Probe : ScriptedColorDialog {
    std::size_t* during;
    win32::DialogAnswer ChooseColor(win32::CHOOSECOLORA& cc) override {
      *during = win32::GlobalBlocksInUse();
      return ScriptedColorDialog::ChooseColor(cc);
    }
  } probe;
  probe.during = &during;
  // Replaces the fixture's dialog for the rest of this test. It is declared after probe, so it is
  // undone before probe is destroyed.
  auto guard = probe.Install();
  dlg.ShowColor();
  // Exactly one block is added during the call, and it is given back afterwards whatever the
  // dialog answered.
  EXPECT_EQ(during, before + 1);
  EXPECT_EQ(win32::GlobalBlocksInUse(), before);
}

// The outcome table: confirm, cancel and failure, with CancelError either way.
struct ColorOutcomeCase {
  const char* name;
  win32::DialogAnswer answer;
  cCommonDlg::Boolean cancelError;
  std::int32_t color;          // Color afterwards
  std::int32_t errNumber;      // ErrNumber afterwards (an earlier failure's stays on confirm)
  cCommonDlg::Boolean cancel;  // CancelButton afterwards
};

class ShowColorOutcome : public ShowColor,
                         public ::testing::WithParamInterface<ColorOutcomeCase> {};

TEST_P(ShowColorOutcome, ReportsInTheProperties) {
  const ColorOutcomeCase& c = GetParam();
  // An earlier failed colour dialog leaves ErrNumber 32767 - 0x5555 and CancelButton true.
  dialog.Fail(0x5555);
  dlg.ShowColor();
  // Asserts the starting state, since the rows below are only meaningful if a confirm has an old
  // error to keep and a cancel has one to clear: 0x5555 is 21845, and 32767 - 21845 = 10922.
  ASSERT_EQ(dlg.ErrNumber(), 10922);
  ASSERT_EQ(dlg.CancelButton(), cCommonDlg::True);

  dlg.CancelError(c.cancelError);
  dlg.Color(0x0000AA);
  // Every row scripts 0x00BB00, but only a confirm may bring it into Color. The cancel and failure
  // rows expect the 0x0000AA that was offered.
  dialog.answers.push_back({c.answer, 0x00BB00});
  dlg.ShowColor();
  EXPECT_EQ(dlg.Color(), c.color);
  EXPECT_EQ(dlg.ErrNumber(), c.errNumber);
  EXPECT_EQ(dlg.CancelButton(), c.cancel);
  EXPECT_EQ(dlg.Action(), 0) << "ShowColor leaves Action alone";
}

// A confirm clears CancelButton but keeps the earlier 10922, while a cancel writes 0 over it. Rows
// that differ only in CancelError expect the same result, so that property has no influence here.
// The failure code is 0xFFFF, which gives 32767 - 65535 = -32768. The row with result 7 shows that
// success means nonzero, not exactly 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ShowColorOutcome,
    ::testing::Values(
        ColorOutcomeCase{"Confirm", win32::DialogAnswer::Confirmed(), 0, 0x00BB00, 10922, 0},
        ColorOutcomeCase{"ConfirmWithCancelError", win32::DialogAnswer::Confirmed(), -1, 0x00BB00,
                         10922, 0},
        ColorOutcomeCase{"OtherNonzeroResultIsAConfirm", win32::DialogAnswer{7, 0}, 0, 0x00BB00,
                         10922, 0},
        // A cancel takes rgbResult as the platform left it: the colour offered.
        ColorOutcomeCase{"Cancel", win32::DialogAnswer::Cancelled(), 0, 0x0000AA, 0, -1},
        ColorOutcomeCase{"CancelWithCancelError", win32::DialogAnswer::Cancelled(), -1, 0x0000AA, 0,
                         -1},
        ColorOutcomeCase{"Failure", win32::DialogAnswer::Failed(win32::CDERR_DIALOGFAILURE), 0,
                         0x0000AA, -32768, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShowColor, ConfirmAfterCancelClearsTheStickyCancelButton) {
  // Answers are used in the order they were queued: the first ShowColor gets the cancel, the
  // second the confirm.
  dialog.Cancel();
  dialog.Confirm(0x010203);
  dlg.ShowColor();
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::True);
  dlg.ShowColor();
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::False);
  EXPECT_EQ(dlg.Color(), 0x010203);
}

struct ColorMemoryCase {
  const char* name;
  bool failAlloc;
};

class ShowColorMemory : public ShowColor, public ::testing::WithParamInterface<ColorMemoryCase> {};

TEST_P(ShowColorMemory, FailureShowsNoDialogAndLeavesColourZero) {
  // Leaves a recognisable error behind, so that the later check can tell an untouched ErrNumber
  // from one set to 0: 0x4444 is 17476, and 32767 - 17476 = 15291.
  dialog.Fail(0x4444);
  dlg.ShowColor();  // ErrNumber 32767 - 0x4444, CancelButton true
  dlg.Color(0x00FFFF);
  // Armed only after the first ShowColor, which needs its own block; armed earlier, the failure
  // would hit that call instead.
  if (GetParam().failAlloc) {
    win32::FailGlobalAlloc(1);
  } else {
    win32::FailGlobalLock(1);
  }
  dlg.ShowColor();
  EXPECT_EQ(dialog.shown.size(), 1u) << "no second dialog";
  // Color was set to 0x00FFFF just before, so the 0 is written by the failing call. ErrNumber and
  // CancelButton keep what the first dialog left.
  EXPECT_EQ(dlg.Color(), 0);
  EXPECT_EQ(dlg.ErrNumber(), 15291);
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::True);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ShowColorMemory,
                         ::testing::Values(ColorMemoryCase{"AllocFails", true},
                                           ColorMemoryCase{"LockFails", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShowColorWithoutOwner, RaisesAndReleasesTheBlock) {
  ScriptedColorDialog dialog;
  auto ui = dialog.Install();
  // Taken before the call because the error is raised with the colour table in play; the count has
  // to return to this value even when ShowColor leaves by an exception.
  const std::size_t before = win32::GlobalBlocksInUse();
  cCommonDlg dlg;
  dlg.Color(0x123456);
  // There is no owner form to take a window handle from, so the call raises 91 before the dialog
  // is shown.
  EXPECT_TRUE(ThrowsDialogError([&] { dlg.ShowColor(); }, 91));
  EXPECT_TRUE(dialog.shown.empty());
  EXPECT_EQ(win32::GlobalBlocksInUse(), before) << "the block does not stay locked";
  EXPECT_EQ(dlg.Color(), 0x123456) << "the error leaves Color as it was";
}

}  // namespace
