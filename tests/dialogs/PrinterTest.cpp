// The print dialog: the record cCommonDlg hands over with its 16-bit fields, the
// outcome of a confirm, a cancel and a failure, and PrintDlgA's own checks.
#include <gtest/gtest.h>

#include "platform/win32/CommDlgError.h"
#include "platform/win32/PrintDlg.h"
#include "tests/dialogs/OwnerFormFixture.h"
#include "tests/dialogs/ScriptedCommonDialogs.h"

using testing_dialogs::ScriptedPrintDialog;

namespace {

class ShowPrinter : public testing_dialogs::OwnerFormTest {
 protected:
  // Declared before ui because ui is initialized from it; swapping the two would call Install() on
  // an object not yet constructed.
  ScriptedPrintDialog dialog;
  win32::ScopedUi ui = dialog.Install();

  // Takes 32-bit values although the record's fields have 16 bits, so that tests can also set
  // numbers that do not fit.
  void SetPages(std::int32_t from, std::int32_t to, std::int32_t min, std::int32_t max,
                std::int32_t copies) {
    dlg.FromPage(from);
    dlg.ToPage(to);
    dlg.Min(min);
    dlg.Max(max);
    dlg.Copies(copies);
  }
};

// The answer is queued before the call, since the scripted dialog replies at once. A cancel is
// enough here: the test looks at the record as the dialog received it, not at the result.
TEST_F(ShowPrinter, HandsOverTheRecord) {
  dlg.hdc(0x4321);
  dlg.Flags(win32::PD_NOSELECTION | win32::PD_COLLATE);
  SetPages(2, 5, 1, 9, 3);
  dialog.Cancel();
  dlg.ShowPrinter();
  ASSERT_EQ(dialog.shown.size(), 1u);
  const win32::PRINTDLGA& r = dialog.shown[0];
  // The packed 32-bit layout: six four-byte fields, five two-byte page and copy fields and eight
  // more four-byte fields, 24 + 10 + 32 = 66.
  EXPECT_EQ(r.lStructSize, 66u);
  EXPECT_EQ(r.hwndOwner, form.hWnd());
  // Without this check the comparison above would also pass if both handles were zero.
  EXPECT_NE(r.hwndOwner, 0);
  EXPECT_EQ(r.hDevMode, 0);
  EXPECT_EQ(r.hDevNames, 0);
  EXPECT_EQ(r.hDC, 0x4321);
  EXPECT_EQ(r.Flags, win32::PD_NOSELECTION | win32::PD_COLLATE);
  EXPECT_EQ(r.nFromPage, 2);
  EXPECT_EQ(r.nToPage, 5);
  EXPECT_EQ(r.nMinPage, 1);
  EXPECT_EQ(r.nMaxPage, 9);
  EXPECT_EQ(r.nCopies, 3);
  EXPECT_EQ(r.hInstance, 0);
  EXPECT_EQ(r.lCustData, 0);
  EXPECT_EQ(r.lpfnPrintHook, nullptr);
  EXPECT_EQ(r.lpfnSetupHook, nullptr);
  EXPECT_EQ(r.lpPrintTemplateName, nullptr);
  EXPECT_EQ(r.lpSetupTemplateName, nullptr);
  EXPECT_EQ(r.hPrintTemplate, 0);
  EXPECT_EQ(r.hSetupTemplate, 0);
}

// The script records what PrintDlgA offers, not what cCommonDlg passed in, which is why the copies
// differ from the zero pages.
TEST_F(ShowPrinter, FreshObjectOffersZeroPages) {
  dialog.Cancel();
  dlg.ShowPrinter();
  ASSERT_EQ(dialog.shown.size(), 1u);
  const win32::PRINTDLGA& r = dialog.shown[0];
  EXPECT_EQ(r.nFromPage, 0);
  EXPECT_EQ(r.nToPage, 0);
  EXPECT_EQ(r.nMinPage, 0);
  EXPECT_EQ(r.nMaxPage, 0);
  EXPECT_EQ(r.nCopies, 1) << "PrintDlgA offers 0 copies as 1";
}

// Going out, negative numbers wrap into the unsigned fields: -1 becomes 65535 and -32768 becomes
// 32768. Coming back, the same bits are read as signed, so 65535 turns into -1 and 32768 into
// -32768. Min and Max keep the values set here, as the answer carries no bounds.
TEST_F(ShowPrinter, SixteenBitTwosComplementBothWays) {
  SetPages(-1, 32767, -32768, -1, 1);
  dialog.Confirm(65535, 32768, 2);
  dlg.ShowPrinter();
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0].nFromPage, 65535);
  EXPECT_EQ(dialog.shown[0].nToPage, 32767);
  EXPECT_EQ(dialog.shown[0].nMinPage, 32768);
  EXPECT_EQ(dialog.shown[0].nMaxPage, 65535);
  EXPECT_EQ(dlg.FromPage(), -1);
  EXPECT_EQ(dlg.ToPage(), -32768);
  EXPECT_EQ(dlg.Min(), -32768);
  EXPECT_EQ(dlg.Max(), -1);
  EXPECT_EQ(dlg.Copies(), 2);
}

// One value per case lies outside -32768 to 32767; the others fit, so the failure can be traced to
// that field.
struct OverflowCase {
  const char* name;
  std::int32_t from, to, min, max, copies;
};

// Adding WithParamInterface to the existing fixture gives parameterized tests the same owner form,
// script and SetPages.
class ShowPrinterOverflow : public ShowPrinter,
                            public ::testing::WithParamInterface<OverflowCase> {};

// The failed first call leaves ErrNumber nonzero and CancelButton true, which makes visible what
// the second call changes: ErrNumber is cleared, CancelButton is not. Action is set back to 0 in
// between, so the 5 proves that the second call wrote it before giving up.
TEST_P(ShowPrinterOverflow, EndsSilentlyBeforeTheDialog) {
  dialog.Fail(0x1008);
  dlg.CancelError(cCommonDlg::True);
  dlg.ShowPrinter();  // ErrNumber 0x1008, CancelButton true
  const OverflowCase& c = GetParam();
  SetPages(c.from, c.to, c.min, c.max, c.copies);
  dlg.Action(0);
  dlg.ShowPrinter();
  EXPECT_EQ(dialog.shown.size(), 1u) << "no second dialog";
  EXPECT_EQ(dlg.Action(), 5);
  EXPECT_EQ(dlg.ErrNumber(), 0);
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::True);
  EXPECT_EQ(dlg.FromPage(), c.from);
  EXPECT_EQ(dlg.ToPage(), c.to);
  EXPECT_EQ(dlg.Min(), c.min);
  EXPECT_EQ(dlg.Max(), c.max);
  EXPECT_EQ(dlg.Copies(), c.copies);
}

// 40000, 32768 and 65535 would fit an unsigned 16-bit field but are still refused: the limit is
// the signed range.
INSTANTIATE_TEST_SUITE_P(Values, ShowPrinterOverflow,
                         ::testing::Values(OverflowCase{"FromPage40000", 40000, 1, 1, 9, 1},
                                           OverflowCase{"ToPage32768", 1, 32768, 1, 9, 1},
                                           OverflowCase{"MinBelow", 1, 1, -32769, 9, 1},
                                           OverflowCase{"Max65535", 1, 1, 1, 65535, 1},
                                           OverflowCase{"CopiesMinus40000", 1, 1, 1, 9, -40000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A confirm brings back the page range and the copies. The bounds, the device context and
// PrinterDefault must survive it.
TEST_F(ShowPrinter, ConfirmTakesThePagesAndLeavesTheRest) {
  dlg.hdc(77);
  dlg.Flags(win32::PD_PAGENUMS);
  dlg.PrinterDefault(3);
  // PD_PAGENUMS makes PrintDlgA check the range before showing anything, so the starting pages
  // have to lie within 1 to 20.
  SetPages(1, 1, 1, 20, 1);
  dialog.Confirm(4, 8, 2, win32::PD_PAGENUMS | win32::PD_COLLATE);
  dlg.ShowPrinter();
  EXPECT_EQ(dlg.FromPage(), 4);
  EXPECT_EQ(dlg.ToPage(), 8);
  EXPECT_EQ(dlg.Min(), 1);
  EXPECT_EQ(dlg.Max(), 20);
  EXPECT_EQ(dlg.Copies(), 2);
  EXPECT_EQ(dlg.hdc(), 77);
  EXPECT_EQ(dlg.PrinterDefault(), 3);
  EXPECT_EQ(dlg.Action(), 5);
  EXPECT_EQ(dlg.ErrNumber(), 0);
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::False);
}

// The outcome table, starting from an earlier failure (ErrNumber 32767 - 0x5555).
struct PrintOutcomeCase {
  const char* name;
  win32::DialogAnswer answer;
  cCommonDlg::Boolean cancelError;
  // 32767 minus the dialog's error code after a failure, otherwise 0.
  std::int32_t errNumber;
  cCommonDlg::Boolean cancel;
  // Chooses the expected pages and copies: the answer's 3 and 5, or the 1 and 1 set beforehand.
  bool pagesTaken;
};

class ShowPrinterOutcome : public ShowPrinter,
                           public ::testing::WithParamInterface<PrintOutcomeCase> {};

// The first call plants the error 32767 - 21845 = 10922, so a case expecting 0 proves that the
// next call clears it.
TEST_P(ShowPrinterOutcome, ReportsInTheProperties) {
  const PrintOutcomeCase& c = GetParam();
  dialog.Return(0, 0x5555);
  dlg.ShowPrinter();
  ASSERT_EQ(dlg.ErrNumber(), 10922);
  dlg.CancelError(c.cancelError);
  SetPages(1, 2, 1, 9, 1);
  // The answer carries pages and copies even for a cancel or a failure; those cases check that the
  // numbers are then ignored.
  dialog.answers.push_back({c.answer, 3, 4, 5});
  dlg.ShowPrinter();
  EXPECT_EQ(dlg.Action(), 5);
  EXPECT_EQ(dlg.ErrNumber(), c.errNumber);
  EXPECT_EQ(dlg.CancelButton(), c.cancel);
  EXPECT_EQ(dlg.FromPage(), c.pagesTaken ? 3 : 1);
  EXPECT_EQ(dlg.Copies(), c.pagesTaken ? 5 : 1);
}

// Booleans are written as 0 and -1, the latter being True. The failure code is 0x1008, or 4104,
// and 32767 - 4104 = 28663. CancelError decides whether a failure also sets CancelButton, but
// ErrNumber is filled in either way. The last case returns 2 without an error code: a nonzero
// result alone is not a confirm.
INSTANTIATE_TEST_SUITE_P(
    Table, ShowPrinterOutcome,
    ::testing::Values(PrintOutcomeCase{"Confirm", win32::DialogAnswer::Confirmed(), 0, 0, 0, true},
                      PrintOutcomeCase{"CancelWithoutCancelError", win32::DialogAnswer::Cancelled(),
                                       0, 0, 0, false},
                      PrintOutcomeCase{"CancelWithCancelError", win32::DialogAnswer::Cancelled(),
                                       -1, 0, -1, false},
                      // A failed dialog reports its code, so it is not mistaken for a confirm.
                      PrintOutcomeCase{"FailureWithoutCancelError",
                                       win32::DialogAnswer::Failed(win32::PDERR_NODEFAULTPRN), 0,
                                       28663, 0, false},
                      PrintOutcomeCase{"FailureWithCancelError",
                                       win32::DialogAnswer::Failed(win32::PDERR_NODEFAULTPRN), -1,
                                       28663, -1, false},
                      PrintOutcomeCase{"OtherNonzeroResult", win32::DialogAnswer{2, 0}, 0, 0, 0,
                                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// The answers are used in the order queued, a cancel and then a confirm. The confirm does not
// reset CancelButton, so code reading it afterwards still sees the earlier cancel.
TEST_F(ShowPrinter, CancelButtonStaysSetThroughConfirms) {
  dlg.CancelError(cCommonDlg::True);
  dialog.Cancel();
  dialog.Confirm(1, 1, 1);
  dlg.ShowPrinter();
  dlg.ShowPrinter();
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::True);
}

// Where the help methods raise 91 without an owner, this one returns quietly. Action is already 5
// by then, and no dialog appears.
TEST(ShowPrinterWithoutOwner, EndsSilently) {
  ScriptedPrintDialog dialog;
  auto ui = dialog.Install();
  cCommonDlg dlg;
  EXPECT_NO_THROW(dlg.ShowPrinter());
  EXPECT_TRUE(dialog.shown.empty());
  EXPECT_EQ(dlg.Action(), 5);
  EXPECT_EQ(dlg.ErrNumber(), 0);
}

// --- PrintDlgA ---------------------------------------------------------------------

class PrintDlgCall : public ::testing::Test {
 protected:
  ScriptedPrintDialog dialog;
  win32::ScopedUi ui = dialog.Install();
  // A record that passes the checks: the right size and pages 2 to 3 within 1 to 10. Each test
  // then changes just what it is about.
  win32::PRINTDLGA pd = [] {
    win32::PRINTDLGA p{};
    p.lStructSize = win32::kPrintDlgSize;
    p.nMinPage = 1;
    p.nMaxPage = 10;
    p.nFromPage = 2;
    p.nToPage = 3;
    return p;
  }();
};

// Page 11 exceeds the maximum of 10, so the first call fails before any dialog and needs no queued
// answer. The second returns FALSE too, but with extended error 0: that code is what tells a
// cancel from a failure.
TEST_F(PrintDlgCall, PageNumbersMustLieWithinTheBounds) {
  pd.Flags = win32::PD_PAGENUMS;
  pd.nToPage = 11;
  EXPECT_EQ(win32::PrintDlgA(&pd), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), win32::PDERR_INITFAILURE);
  pd.Flags = 0;  // without PD_PAGENUMS the range is not checked
  dialog.Cancel();
  EXPECT_EQ(win32::PrintDlgA(&pd), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), 0u);
  EXPECT_EQ(dialog.shown.size(), 1u);
}

// PD_RETURNDEFAULT asks for the default printer's data without user input, so no answer is queued
// and nothing may be shown.
TEST_F(PrintDlgCall, ReturnDefaultAnswersWithoutADialog) {
  pd.Flags = win32::PD_RETURNDEFAULT;
  EXPECT_EQ(win32::PrintDlgA(&pd), win32::TRUE);
  dialog.defaultPrinter = false;
  EXPECT_EQ(win32::PrintDlgA(&pd), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), win32::PDERR_NODEFAULTPRN);
  // The default printer is still missing here, yet the error changes: a handle passed in along
  // with PD_RETURNDEFAULT is rejected before the printer is looked up.
  pd.hDevNames = 5;
  EXPECT_EQ(win32::PrintDlgA(&pd), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), win32::PDERR_RETDEFFAILURE);
  EXPECT_TRUE(dialog.shown.empty());
}

// 68 is what the 66 bytes would become if padded to a multiple of four. The right size is restored
// before the second call, so that failure can come only from the empty backend.
TEST_F(PrintDlgCall, WrongSizeAndMissingBackendFail) {
  pd.lStructSize = 68;
  EXPECT_EQ(win32::PrintDlgA(&pd), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), win32::CDERR_STRUCTSIZE);
  pd.lStructSize = win32::kPrintDlgSize;
  win32::ScopedUi none(win32::UiBackend{});
  EXPECT_EQ(win32::PrintDlgA(&pd), win32::FALSE);
  EXPECT_EQ(win32::CommDlgExtendedError(), win32::CDERR_DIALOGFAILURE);
}

// PD_SELECTION gives way to the answer's PD_PAGENUMS, while PD_NOSELECTION stays because it is the
// caller's option and not a choice made in the dialog. PD_RETURNDC in the answer is dropped, and
// hDC keeps its 9.
TEST_F(PrintDlgCall, ConfirmReturnsOnlyTheChoiceFields) {
  pd.Flags = win32::PD_NOSELECTION | win32::PD_SELECTION;
  pd.hDC = 9;
  dialog.Confirm(4, 6, 2, win32::PD_PAGENUMS | win32::PD_RETURNDC);
  EXPECT_EQ(win32::PrintDlgA(&pd), win32::TRUE);
  EXPECT_EQ(pd.Flags, win32::PD_NOSELECTION | win32::PD_PAGENUMS);
  EXPECT_EQ(pd.nFromPage, 4);
  EXPECT_EQ(pd.nToPage, 6);
  EXPECT_EQ(pd.nCopies, 2);
  EXPECT_EQ(pd.hDC, 9);
  EXPECT_EQ(pd.hDevMode, 0);
}

}  // namespace
