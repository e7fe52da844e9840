// The font dialog: the records cCommonDlg hands over, the size conversions at several
// resolutions, what comes back, and the error paths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32/CommDlgError.h"
#include "platform/win32/FontDlg.h"
#include "platform/win32/GlobalMemory.h"
#include "tests/dialogs/OwnerFormFixture.h"
#include "tests/dialogs/ScriptedCommonDialogs.h"
#include "tests/support/CodePageGuard.h"

using rgntest::CodePageGuard;
using testing_dialogs::ScriptedFontDialog;
using testing_dialogs::ThrowsDialogError;

namespace {

// Builds the font a scripted user picks. Fields not set here are zero, and strncpy fills the rest
// of the 32-byte face field with NULs. A face of 32 bytes or more would leave the field without a
// terminator.
win32::LOGFONTA Font(win32::LONG height, win32::LONG weight = 400, const char* face = "Serif") {
  win32::LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName);
  return lf;
}

// Takes the whole field with its NULs, so that comparisons cover the padding as well as the name.
std::string FaceBytes(const win32::LOGFONTA& lf) { return std::string(lf.lfFaceName, 32); }

class ShowFont : public testing_dialogs::OwnerFormTest {
 protected:
  ScriptedFontDialog dialog;
  win32::ScopedUi ui = dialog.Install();
  // Face names are converted to bytes through the code page, so it is fixed to UTF-8 here and the
  // expected bytes do not depend on the machine.
  CodePageGuard cp{65001};
};

TEST_F(ShowFont, HandsOverTheRecords) {
  dlg.FontName(u"IPAGothic");
  dlg.FontSize(9);
  dlg.FontBold(cCommonDlg::True);
  dlg.FontItalic(cCommonDlg::True);
  dlg.FontUnderline(cCommonDlg::False);
  dlg.FontStrikethru(-2);  // any nonzero value is true
  dlg.Color(0x0000FF);
  dlg.Min(8);
  dlg.Max(72);
  dlg.Flags(win32::CF_SCREENFONTS | win32::CF_EFFECTS | win32::CF_LIMITSIZE);
  // A cancel is enough, because the records are inspected as they went out. It also clears the
  // font properties, so nothing below reads them back from dlg.
  dialog.Cancel();
  dlg.ShowFont();
  ASSERT_EQ(dialog.shown.size(), 1u);
  const win32::CHOOSEFONTA& r = dialog.shown[0].record;
  EXPECT_EQ(r.lStructSize, 60u);
  EXPECT_EQ(r.hwndOwner, form.hWnd());
  EXPECT_NE(r.hwndOwner, 0);
  EXPECT_EQ(r.hDC, 0);
  EXPECT_NE(r.lpLogFont, nullptr);
  EXPECT_EQ(r.iPointSize, 0);
  // CF_INITTOLOGFONTSTRUCT is the one flag ShowFont adds; without it the platform would ignore the
  // font passed in lpLogFont.
  EXPECT_EQ(r.Flags, win32::CF_SCREENFONTS | win32::CF_EFFECTS | win32::CF_LIMITSIZE |
                         win32::CF_INITTOLOGFONTSTRUCT);
  EXPECT_EQ(r.rgbColors, 0x0000FFu);
  EXPECT_EQ(r.lCustData, 0);
  EXPECT_EQ(r.lpfnHook, nullptr);
  EXPECT_EQ(r.lpTemplateName, nullptr);
  EXPECT_EQ(r.hInstance, 0);
  EXPECT_EQ(r.lpszStyle, nullptr);
  EXPECT_EQ(r.nFontType, 0);
  EXPECT_EQ(r.nSizeMin, 8);
  EXPECT_EQ(r.nSizeMax, 72);

  const win32::LOGFONTA& lf = dialog.shown[0].font;
  // 9 points at 96 dpi are 9 * 96 / 72 = 12 pixels. The height goes out positive, which asks for a
  // cell height; a negative one would mean character height.
  EXPECT_EQ(lf.lfHeight, 12);
  EXPECT_EQ(lf.lfWidth, 0);
  EXPECT_EQ(lf.lfEscapement, 0);
  EXPECT_EQ(lf.lfOrientation, 0);
  // FontBold is carried as a weight, 700 when true and 400 when false.
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 0);
  // The property held -2, but the byte sent is 1: truth values are normalised, not copied.
  EXPECT_EQ(lf.lfStrikeOut, 1);
  EXPECT_EQ(lf.lfCharSet, 0);
  EXPECT_EQ(lf.lfOutPrecision, 0);
  EXPECT_EQ(lf.lfClipPrecision, 0);
  EXPECT_EQ(lf.lfQuality, 0);
  EXPECT_EQ(lf.lfPitchAndFamily, 0);
  // Nine letters and 23 NULs fill the 32 bytes, so no leftover memory reaches the dialog.
  EXPECT_EQ(FaceBytes(lf), std::string("IPAGothic") + std::string(23, '\0'));
}

TEST_F(ShowFont, RegularWeightAndEmptyNameSendThirtyTwoNuls) {
  dlg.FontName(u"");
  dlg.FontBold(cCommonDlg::False);
  dialog.Cancel();
  dlg.ShowFont();
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0].font.lfWeight, 400);
  EXPECT_EQ(FaceBytes(dialog.shown[0].font), std::string(32, '\0'));
}

TEST_F(ShowFont, InitFlagAlreadySetSendsTheSameRecord) {
  dialog.Cancel();
  dialog.Cancel();
  dlg.Flags(win32::CF_BOTH);
  dlg.ShowFont();
  // The flag has to be merged with a bitwise OR. Arithmetic addition would carry into the next bit
  // when the caller has already set it, and the two records would differ.
  dlg.Flags(win32::CF_BOTH | win32::CF_INITTOLOGFONTSTRUCT);
  dlg.ShowFont();
  ASSERT_EQ(dialog.shown.size(), 2u);
  EXPECT_EQ(dialog.shown[0].record.Flags, dialog.shown[1].record.Flags);
}

// Face names the field cannot hold with its NUL are cut at a character boundary.
struct FaceCase {
  const char* name;
  win32::UINT codePage;
  std::u16string face;
  std::string bytes;  // the field up to its first NUL
};

class FaceName : public ShowFont, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceName, FitsTheFieldWithItsNul) {
  // Overrides the fixture's UTF-8 page for this test and is undone first at its end.
  CodePageGuard page(GetParam().codePage);
  dlg.FontName(GetParam().face);
  dialog.Cancel();
  dlg.ShowFont();
  ASSERT_EQ(dialog.shown.size(), 1u);
  const std::string field = FaceBytes(dialog.shown[0].font);
  EXPECT_EQ(field.substr(0, field.find('\0')), GetParam().bytes);
  // Holds for the cut names too: the last byte stays reserved for the terminator.
  EXPECT_EQ(field.back(), '\0');
}

// The field has 32 bytes, so 31 remain for the name. The first three rows sit at and beyond that
// limit. The last row passes an explicit length of 5 so that the inner NUL is part of the string;
// the name must stop there.
INSTANTIATE_TEST_SUITE_P(
    Cut, FaceName,
    ::testing::Values(
        FaceCase{"ThirtyOneFits", 65001, std::u16string(31, u'a'), std::string(31, 'a')},
        FaceCase{"ThirtyTwoIsCut", 65001, std::u16string(32, u'b'), std::string(31, 'b')},
        FaceCase{"FortyIsCut", 65001, std::u16string(40, u'c'), std::string(31, 'c')},
        // 11 three-byte characters make 33 bytes: ten of them fit (30 bytes).
        FaceCase{"Utf8AtCharacterBoundary", 65001, std::u16string(11, u'ゴ'),
                 [] {
                   std::string s;
                   // The eleventh character would need bytes 31 to 33. Filling byte 31 with part
                   // of it would leave a broken character at the end.
                   for (int i = 0; i < 10; ++i) s += "\xE3\x82\xB4";
                   return s;
                 }()},
        // Sixteen two-byte characters make 32 bytes in 932: fifteen fit (30 bytes).
        FaceCase{"ShiftJisAtCharacterBoundary", 932, std::u16string(16, u'ゴ'),
                 [] {
                   std::string s;
                   // The sixteenth character would end exactly at byte 32 and leave no room for
                   // the NUL, so it is dropped whole.
                   for (int i = 0; i < 15; ++i) s += "\x83\x53";
                   return s;
                 }()},
        FaceCase{"NulEndsTheName", 65001, std::u16string(u"ab\0cd", 5), "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

// Size conversion going in: lfHeight = FontSize * LOGPIXELSY / 72, ties to even.
struct SizeInCase {
  int dpi;
  std::int16_t fontSize;
  win32::LONG height;
};

class SizeIn : public ShowFont, public ::testing::WithParamInterface<SizeInCase> {};

TEST_P(SizeIn, GivesTheCellHeight) {
  // The resolution is read during ShowFont, so it must be set before the call.
  SetDpi(GetParam().dpi);
  dlg.FontSize(GetParam().fontSize);
  dialog.Cancel();
  dlg.ShowFont();
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0].font.lfHeight, GetParam().height);
}

// At 96 dpi 10 points are 13.33 pixels and become 13, and 11 points are 14.67 and become 15. At
// 120 dpi 10 points are 16.67 and become 17. Size 0 is passed on as height 0.
INSTANTIATE_TEST_SUITE_P(Dpi, SizeIn,
                         ::testing::Values(SizeInCase{96, 9, 12}, SizeInCase{96, 10, 13},
                                           SizeInCase{96, 11, 15}, SizeInCase{120, 10, 17},
                                           SizeInCase{120, 9, 15},
                                           // 144 dpi: 0.5 pt per pixel, whole sizes are exact
                                           SizeInCase{144, 9, 18}, SizeInCase{96, 0, 0}),
                         [](const auto& info) {
                           return std::to_string(info.param.dpi) + "dpi_" +
                                  std::to_string(info.param.fontSize) + "pt";
                         });

// Size conversion coming back: FontSize = |lfHeight * 72 / LOGPIXELSY|, ties to even.
struct SizeOutCase {
  int dpi;
  win32::LONG height;
  std::int16_t fontSize;
};

class SizeOut : public ShowFont, public ::testing::WithParamInterface<SizeOutCase> {};

TEST_P(SizeOut, GivesWholePoints) {
  SetDpi(GetParam().dpi);
  dialog.Confirm(Font(GetParam().height));
  dlg.ShowFont();
  // Only the magnitude counts, so a height of 12 and one of -12 both give 9 points at 96 dpi.
  EXPECT_EQ(dlg.FontSize(), GetParam().fontSize);
}

// At 96 dpi, 13 pixels are 9.75 points and become 10, and 15 pixels are 11.25 and become 11. The
// ties need rows on both sides: 6.5 going to 6 rules out rounding halves up, and 7.5 going to 8
// rules out cutting them off.
INSTANTIATE_TEST_SUITE_P(Dpi, SizeOut,
                         ::testing::Values(SizeOutCase{96, -12, 9}, SizeOutCase{96, -13, 10},
                                           SizeOutCase{96, -15, 11}, SizeOutCase{96, 12, 9},
                                           SizeOutCase{120, -17, 10},
                                           SizeOutCase{144, -13, 6},  // 6.5 goes to even
                                           SizeOutCase{144, -15, 8},  // 7.5 goes to even
                                           SizeOutCase{144, -11, 6},  // 5.5 goes to even
                                           SizeOutCase{144, -12, 6}),
                         [](const auto& info) {
                           return std::to_string(info.param.dpi) + "dpi_" +
                                  (info.param.height < 0 ? "minus" : "plus") +
                                  std::to_string(std::abs(info.param.height));
                         });

// Weight threshold and the style bytes.
struct WeightCase {
  win32::LONG weight;
  cCommonDlg::Boolean bold;
};

class Weight : public ShowFont, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(Weight, FiveHundredAndAboveIsBold) {
  dialog.Confirm(Font(-12, GetParam().weight));
  dlg.ShowFont();
  EXPECT_EQ(dlg.FontBold(), GetParam().bold);
}

// 499 and 500 enclose the threshold. The row with -700 shows that the weight is compared with its
// sign, unlike the height, whose sign is dropped.
INSTANTIATE_TEST_SUITE_P(Threshold, Weight,
                         ::testing::Values(WeightCase{400, 0}, WeightCase{499, 0},
                                           WeightCase{500, -1}, WeightCase{600, -1},
                                           WeightCase{700, -1}, WeightCase{-700, 0}),
                         [](const auto& info) {
                           return (info.param.weight < 0 ? "minus" : "w") +
                                  std::to_string(std::abs(info.param.weight));
                         });

TEST_F(ShowFont, ConfirmTakesTheFontAndColourBack) {
  win32::LOGFONTA lf = Font(-16, 700, "Noto Sans");
  // Style bytes count as true for any nonzero value, so both 2 and 255 must come back as True,
  // which is -1.
  lf.lfItalic = 2;
  lf.lfUnderline = 255;
  lf.lfStrikeOut = 0;
  dialog.Confirm(lf, 0x00FF00);
  dlg.Min(6);
  dlg.Max(20);
  // Needed for the colour check below: without CF_EFFECTS, ChooseFontA leaves rgbColors alone and
  // the user's colour would not come back.
  dlg.Flags(win32::CF_EFFECTS);
  dlg.ShowFont();
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::False);
  EXPECT_EQ(dlg.FontBold(), cCommonDlg::True);
  EXPECT_EQ(dlg.FontItalic(), cCommonDlg::True);
  EXPECT_EQ(dlg.FontUnderline(), cCommonDlg::True);
  EXPECT_EQ(dlg.FontStrikethru(), cCommonDlg::False);
  EXPECT_EQ(dlg.FontName(), u"Noto Sans");
  // 16 pixels at 96 dpi are 16 * 72 / 96 = 12 points.
  EXPECT_EQ(dlg.FontSize(), 12);
  EXPECT_EQ(dlg.Color(), 0x00FF00);
  EXPECT_EQ(dlg.Min(), 6);
  EXPECT_EQ(dlg.Max(), 20);
  EXPECT_EQ(dlg.Action(), 0);
}

TEST_F(ShowFont, ReturnedFaceWithoutNulIsReadOverItsThirtyTwoBytes) {
  win32::LOGFONTA lf = Font(-12);
  // Fills the field to its last byte, so only the field's size can end the name; reading on to a
  // NUL would run into whatever follows the field.
  std::memset(lf.lfFaceName, 'x', sizeof lf.lfFaceName);
  dialog.Confirm(lf);
  dlg.ShowFont();
  EXPECT_EQ(dlg.FontName(), std::u16string(32, u'x'));
}

TEST_F(ShowFont, CancelAndFailureClearTheFontAndColour) {
  for (const win32::DialogAnswer answer :
       {win32::DialogAnswer::Cancelled(), win32::DialogAnswer::Failed(win32::CFERR_NOFONTS)}) {
    SCOPED_TRACE(answer.error);
    // Everything is set again in each pass, since the previous pass cleared it and the checks
    // would otherwise pass without ShowFont doing anything.
    dlg.FontName(u"Serif");
    dlg.FontSize(12);
    dlg.FontBold(-1);
    dlg.FontItalic(-1);
    dlg.FontUnderline(-1);
    dlg.FontStrikethru(-1);
    dlg.Color(0x123456);
    dlg.Min(4);
    dlg.Max(40);
    dlg.Flags(win32::CF_EFFECTS);
    dialog.answers.push_back({answer});
    dlg.ShowFont();
    EXPECT_EQ(dlg.CancelButton(), cCommonDlg::True);
    // The code is kept as the message table's key: 0x2001 reads as its text.
    EXPECT_EQ(dlg.ErrNumber(), answer.error == 0 ? 0 : 24574);
    EXPECT_EQ(dlg.ErrDescription(),
              answer.error == 0 ? u"未知のｴﾗｰです。" : u"フォントが存在しません。");
    // Unlike the colour dialog, which keeps the offered colour on a cancel, the font dialog
    // empties all it would have returned. Min and Max are input only and survive.
    EXPECT_EQ(dlg.FontName(), u"");
    EXPECT_EQ(dlg.FontSize(), 0);
    EXPECT_EQ(dlg.FontBold(), 0);
    EXPECT_EQ(dlg.FontItalic(), 0);
    EXPECT_EQ(dlg.FontUnderline(), 0);
    EXPECT_EQ(dlg.FontStrikethru(), 0);
    EXPECT_EQ(dlg.Color(), 0);
    EXPECT_EQ(dlg.Min(), 4);
    EXPECT_EQ(dlg.Max(), 40);
  }
}

TEST_F(ShowFont, ConfirmAfterFailureKeepsTheErrorAndClearsCancel) {
  dialog.Fail(win32::CFERR_MAXLESSTHANMIN);
  dialog.Confirm(Font(-12));
  dlg.ShowFont();
  dlg.ShowFont();
  // The code 0x2002 gives 32767 - 8194 = 24573. As with the colour dialog, a confirm does not
  // reset it.
  EXPECT_EQ(dlg.ErrNumber(), 32767 - 0x2002);
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::False);
}

TEST_F(ShowFont, CancelErrorPlaysNoPart) {
  // The cancel is reported in CancelButton even with CancelError off.
  dlg.CancelError(cCommonDlg::False);
  dialog.Cancel();
  dlg.ShowFont();
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::True);
}

struct FontMemoryCase {
  const char* name;
  bool failAlloc;
};

class ShowFontMemory : public ShowFont, public ::testing::WithParamInterface<FontMemoryCase> {};

TEST_P(ShowFontMemory, FailureShowsNoDialogAndChangesNothing) {
  dialog.Fail(0x4444);
  dlg.ShowFont();  // ErrNumber 32767 - 0x4444, CancelButton true, font cleared
  // Set after the first dialog, whose failure cleared them, so there is something for the second
  // call to leave alone.
  dlg.FontName(u"Serif");
  dlg.FontSize(11);
  dlg.Color(0x00FFFF);
  if (GetParam().failAlloc) {
    win32::FailGlobalAlloc(1);
  } else {
    win32::FailGlobalLock(1);
  }
  dlg.ShowFont();
  EXPECT_EQ(dialog.shown.size(), 1u) << "no second dialog";
  EXPECT_EQ(dlg.FontName(), u"Serif");
  EXPECT_EQ(dlg.FontSize(), 11);
  // Here a memory failure keeps the colour, whereas ShowColor leaves it 0 in the same situation.
  EXPECT_EQ(dlg.Color(), 0x00FFFF);
  EXPECT_EQ(dlg.ErrNumber(), 15291);
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::True);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ShowFontMemory,
                         ::testing::Values(FontMemoryCase{"AllocFails", true},
                                           FontMemoryCase{"LockFails", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShowFont, DeviceWithoutResolutionRaisesBeforeAnyBlock) {
  SetDpi(0);
  dlg.FontSize(10);
  // With 0 dpi no size can be converted. The error comes before the dialog is shown, and FontSize
  // keeps its value instead of being cleared as after a cancel.
  EXPECT_TRUE(ThrowsDialogError([&] { dlg.ShowFont(); }, 11));
  EXPECT_TRUE(dialog.shown.empty());
  EXPECT_EQ(dlg.FontSize(), 10);
}

TEST_F(ShowFont, SizeBeyondSixteenBitsRaisesAfterTheEarlierProperties) {
  // 2,000,000 pixels at 96 dpi are 1,500,000 points.
  win32::LOGFONTA lf = Font(-2000000, 700, "Big");
  lf.lfUnderline = 1;
  dialog.Confirm(lf, 0x0000FF);
  // These starting values differ from the ones the dialog returns, so each check below can tell a
  // property that was written from one that was not reached.
  dlg.FontSize(10);
  dlg.Color(0x111111);
  dlg.FontUnderline(0);
  // 1,500,000 does not fit the 16-bit FontSize, whose largest value is 32767. The checks below fix
  // the order of the writes: weight and name come before the size, underline and colour after it.
  // Changing that order in ShowFont changes what a caller finds after the error.
  EXPECT_TRUE(ThrowsDialogError([&] { dlg.ShowFont(); }, 6));
  EXPECT_EQ(dlg.FontBold(), cCommonDlg::True) << "set before the failing step";
  EXPECT_EQ(dlg.FontName(), u"Big");
  EXPECT_EQ(dlg.FontSize(), 10) << "the failing step";
  EXPECT_EQ(dlg.FontUnderline(), 0) << "after the failing step";
  EXPECT_EQ(dlg.Color(), 0x111111);
  EXPECT_EQ(dlg.CancelButton(), cCommonDlg::False);
}

TEST(ShowFontWithoutOwner, RaisesBeforeAnyBlock) {
  ScriptedFontDialog dialog;
  auto ui = dialog.Install();
  const std::size_t before = win32::GlobalBlocksInUse();
  cCommonDlg dlg;
  EXPECT_TRUE(ThrowsDialogError([&] { dlg.ShowFont(); }, 91));
  EXPECT_TRUE(dialog.shown.empty());
  // The owner is needed before memory is taken, so no block has to be released on this path.
  EXPECT_EQ(win32::GlobalBlocksInUse(), before);
}

// --- ChooseFontA -------------------------------------------------------------------

TEST(ChooseFont, ChecksTheRecord) {
  ScriptedFontDialog dialog;
  auto ui = dialog.Install();
  win32::LOGFONTA lf = Font(12);
  struct Case {
    const char* name;
    void (*edit)(win32::CHOOSEFONTA&);
    win32::DWORD error;
  };
  const Case cases[] = {
      {"WrongSize", [](win32::CHOOSEFONTA& cf) { cf.lStructSize = 59; }, win32::CDERR_STRUCTSIZE},
      {"NoLogFont", [](win32::CHOOSEFONTA& cf) { cf.lpLogFont = nullptr; },
       win32::CDERR_INITIALIZATION},
      {"MaxBelowMin",
       [](win32::CHOOSEFONTA& cf) {
         // The limits are compared only when this flag is set, so the row has to add it along with
         // 20 and 10.
         cf.Flags |= win32::CF_LIMITSIZE;
         cf.nSizeMin = 20;
         cf.nSizeMax = 10;
       },
       win32::CFERR_MAXLESSTHANMIN},
      {"HookWithoutProcedure", [](win32::CHOOSEFONTA& cf) { cf.Flags |= win32::CF_ENABLEHOOK; },
       win32::CDERR_NOHOOK},
      {"UnknownOwner", [](win32::CHOOSEFONTA& cf) { cf.hwndOwner = 0x7777; },
       win32::CDERR_DIALOGFAILURE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record for each row keeps one row's change from reaching the next.
    win32::CHOOSEFONTA cf{};
    cf.lStructSize = win32::kChooseFontSize;
    cf.lpLogFont = &lf;
    cf.Flags = win32::CF_INITTOLOGFONTSTRUCT;
    c.edit(cf);
    EXPECT_EQ(win32::ChooseFontA(&cf), win32::FALSE);
    EXPECT_EQ(win32::CommDlgExtendedError(), c.error);
  }
  EXPECT_TRUE(dialog.shown.empty());
}

TEST(ChooseFont, LimitsAreCheckedOnlyWithLimitSizeAndColourOnlyWithEffects) {
  ScriptedFontDialog dialog;
  auto ui = dialog.Install();
  win32::LOGFONTA lf = Font(12);
  win32::CHOOSEFONTA cf{};
  cf.lStructSize = win32::kChooseFontSize;
  cf.lpLogFont = &lf;
  // The same reversed limits that fail in the MaxBelowMin row are accepted here, because Flags
  // stays 0 and CF_LIMITSIZE is missing.
  cf.nSizeMin = 20;
  cf.nSizeMax = 10;
  cf.rgbColors = 0x0000FF;
  dialog.Confirm(Font(-20, 700, "Mono"), 0x00FF00);
  EXPECT_NE(win32::ChooseFontA(&cf), win32::FALSE);
  // The chosen font is written through lpLogFont into the caller's own structure, replacing the
  // height of 12.
  EXPECT_EQ(lf.lfHeight, -20);
  EXPECT_EQ(cf.rgbColors, 0x0000FFu) << "no colour choice without CF_EFFECTS";
}

}  // namespace
