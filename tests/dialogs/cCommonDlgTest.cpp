// cCommonDlg as a whole: values at creation, the owner form and its font, the
// accessor rules, the message table.
#include "dialogs/cCommonDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialogs/DialogError.h"
#include "platform/forms/Form.h"

using namespace std::literals;

namespace {

// Size is a fixed-point amount in ten-thousandths, so 90000 means 9 points and 97500 means 9.75.
forms::Font FontOf(const char16_t* name, forms::Currency size, bool bold, bool italic,
                   bool underline, bool strike) {
  forms::Font f;
  f.Name = name;
  f.Size = size;
  f.Bold = forms::ToBoolean(bold);
  f.Italic = forms::ToBoolean(italic);
  f.Underline = forms::ToBoolean(underline);
  f.Strikethrough = forms::ToBoolean(strike);
  return f;
}

TEST(cCommonDlgCreation, StartsWithItsDefaults) {
  cCommonDlg d;
  EXPECT_EQ(d.ErrNumber(), 0);
  // Number 0 has no entry in the message table, so a fresh object already shows the table's
  // default text although nothing has failed.
  EXPECT_EQ(d.ErrDescription(), u"未知のｴﾗｰです。");
  EXPECT_EQ(d.CancelButton(), cCommonDlg::False);
  EXPECT_EQ(d.CancelError(), cCommonDlg::False);
  EXPECT_EQ(d.Action(), 0);
  EXPECT_EQ(d.Form(), nullptr);
  EXPECT_EQ(d.Filter(), u"");
  EXPECT_EQ(d.FileName(), u"");
  EXPECT_EQ(d.Color(), 0);
  EXPECT_EQ(d.FontName(), u"");
  EXPECT_EQ(d.FontSize(), 0);
  EXPECT_EQ(d.FontBold(), cCommonDlg::False);
  EXPECT_EQ(d.Min(), 0);
  EXPECT_EQ(d.Max(), 0);
  EXPECT_EQ(d.hdc(), 0);
  EXPECT_EQ(d.FromPage(), 0);
  EXPECT_EQ(d.ToPage(), 0);
  EXPECT_EQ(d.Copies(), 0);
  EXPECT_EQ(d.PrinterDefault(), 0);
  EXPECT_EQ(d.HelpFile(), u"");
  EXPECT_EQ(d.HelpCommand(), 0);
  EXPECT_EQ(d.HelpContext(), 0);
  // Starts as the text "0", unlike HtmlHelpKey, which starts empty.
  EXPECT_EQ(d.HelpKey(), u"0");
  EXPECT_EQ(d.HtmlHelpFile(), u"");
  EXPECT_EQ(d.HtmlHelpCommand(), 0);
  EXPECT_EQ(d.HtmlHelpContext(), 0);
  EXPECT_EQ(d.HtmlHelpKey(), u"");
}

TEST(cCommonDlgAccessors, StoreTheirValuesUnchanged) {
  cCommonDlg d;
  d.CancelError(7);  // any 16-bit value is kept; tests treat nonzero as true
  EXPECT_EQ(d.CancelError(), 7);
  // The s suffix matters: it builds a three-character string with the NUL inside, while a plain
  // literal would stop at "a".
  d.FileName(u"a\0b"s);
  EXPECT_EQ(d.FileName(), u"a\0b"s);
  d.Color(-1);
  EXPECT_EQ(d.Color(), -1);
  d.FontSize(-300);
  EXPECT_EQ(d.FontSize(), -300);
  d.Copies(1 << 30);
  EXPECT_EQ(d.Copies(), 1 << 30);
}

// --- Filter -----------------------------------------------------------------------

struct FilterRow {
  // Becomes the suffix of the generated test name, so it may hold only letters, digits and
  // underscores.
  const char* name;
  std::u16string given;
  std::u16string converted;
};

class cCommonDlgFilter : public ::testing::TestWithParam<FilterRow> {};

// The setter has two effects: the property keeps the text as given, while the caller's string is
// rewritten with NULs for bars. "Text|*.txt" has no closing bar, so it becomes "Text", NUL,
// "*.txt" and one added NUL; with a closing bar, that bar itself turns into the last NUL and none
// is added.
TEST_P(cCommonDlgFilter, ConvertsTheCallersTextInPlace) {
  const FilterRow& row = GetParam();
  cCommonDlg d;
  std::u16string text = row.given;
  // Works on a copy because the call changes its argument, and row.given is still needed for the
  // second check.
  d.Filter(text);
  EXPECT_EQ(text, row.converted);
  EXPECT_EQ(d.Filter(), row.given);
}

// Expected texts that hold a NUL need the s suffix, or they would be cut at the first one. The
// last row shows that a text already ending in NUL gets no second one.
INSTANTIATE_TEST_SUITE_P(
    Rows, cCommonDlgFilter,
    ::testing::Values(FilterRow{"OneEntryWithClosingBar", u"ビットマップ(*.bmp)|*.bmp|",
                                u"ビットマップ(*.bmp)\0*.bmp\0"s},
                      FilterRow{"NoClosingBarGetsOneNul", u"Text|*.txt", u"Text\0*.txt\0"s},
                      FilterRow{"TwoEntries", u"A|*.a|B|*.b;*.c|", u"A\0*.a\0B\0*.b;*.c\0"s},
                      FilterRow{"EmptyBecomesOneNul", u"", u"\0"s},
                      FilterRow{"OnlyBars", u"||", u"\0\0"s},
                      FilterRow{"EndingInNulAlready", u"A\0*.a\0"s, u"A\0*.a\0"s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(cCommonDlgFilterOverflow, TooLongTextFailsBeforeAnyBarIsReplaced) {
  cCommonDlg d;
  std::u16string ok = u"X|*.x|";
  d.Filter(ok);
  // Two characters plus 32,767 make 32,769, which is past the limit of 32,767.
  std::u16string longText = u"A|" + std::u16string(32767, u'b');
  const std::u16string original = longText;
  try {
    d.Filter(longText);
    FAIL() << "no overflow";
  } catch (const DialogError& e) {
    EXPECT_EQ(e.Kind(), DialogErrorKind::Overflow);
  }
  // The property has already taken the new text when the overflow is thrown, so the earlier filter
  // is gone, while the caller's string is still untouched.
  EXPECT_EQ(d.Filter(), original);
  EXPECT_EQ(longText, original);

  // 32,767 characters are still fine.
  std::u16string longest = u"A|" + std::u16string(32765, u'b');
  // Two characters plus 32,765 make exactly 32,767, the largest length accepted.
  EXPECT_NO_THROW(d.Filter(longest));
  EXPECT_EQ(longest.substr(0, 2), u"A\0"s);
}

// --- Owner form -------------------------------------------------------------------

TEST(cCommonDlgForm, CopiesTheFormsFont) {
  forms::Form form;
  form.Font(FontOf(u"ＭＳ ゴシック", 90000, true, false, true, false));
  cCommonDlg d;
  d.Form(&form);
  EXPECT_EQ(d.Form(), &form);
  EXPECT_EQ(d.FontName(), u"ＭＳ ゴシック");
  EXPECT_EQ(d.FontSize(), 9);
  EXPECT_EQ(d.FontBold(), cCommonDlg::True);
  EXPECT_EQ(d.FontItalic(), cCommonDlg::False);
  EXPECT_EQ(d.FontUnderline(), cCommonDlg::True);
  EXPECT_EQ(d.FontStrikethru(), cCommonDlg::False);

  // Later changes of the form's font are not followed.
  form.Font(FontOf(u"Other", 200000, false, true, false, true));
  EXPECT_EQ(d.FontName(), u"ＭＳ ゴシック");
  // The font sets override the copy.
  d.FontName(u"Mine");
  EXPECT_EQ(d.FontName(), u"Mine");
}

// Ties go to the even neighbour: 105000 is 10.5 and gives 10, 115000 is 11.5 and gives 12, and
// 5000 is 0.5 and gives 0. Just below a tie, 114999 still rounds down to 11. The last row,
// 32767.4999, is the largest size that fits.
TEST(cCommonDlgForm, FontSizeRoundsHalfToEven) {
  const struct {
    forms::Currency size;
    std::int16_t points;
  } rows[] = {{90000, 9}, {97500, 10},  {105000, 10},      {115000, 12},
              {82500, 8}, {125000, 12}, {135000, 14},      {5000, 0},
              {15000, 2}, {114999, 11}, {327674999, 32767}};
  forms::Form form;
  cCommonDlg d;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.size);
    form.Font(FontOf(u"F", row.size, false, false, false, false));
    // The form has to be handed over again for each row, because the font is read at this call and
    // not followed afterwards.
    d.Form(&form);
    EXPECT_EQ(d.FontSize(), row.points);
  }
}

// 327675000 is 32767.5, a tie that rounds to the even 32768, one more than a signed 16-bit size
// can hold.
TEST(cCommonDlgForm, SizeBeyondSixteenBitsOverflows) {
  forms::Form form;
  form.Font(FontOf(u"Huge", 327675000, false, false, false, false));
  cCommonDlg d;
  EXPECT_THROW(d.Form(&form), DialogError);
}

// A null form is an error, but not one without effect: the old owner is dropped before the
// exception leaves the setter, and the font copied from it stays.
TEST(cCommonDlgForm, NoFormDropsTheOwnerAndFailsKeepingTheFont) {
  forms::Form form;
  form.Font(FontOf(u"Keep", 120000, true, true, false, false));
  cCommonDlg d;
  d.Form(&form);
  try {
    d.Form(nullptr);
    FAIL() << "no error";
  } catch (const DialogError& e) {
    EXPECT_EQ(e.Kind(), DialogErrorKind::NoObject);
  }
  EXPECT_EQ(d.Form(), nullptr);
  EXPECT_EQ(d.FontName(), u"Keep");
  EXPECT_EQ(d.FontSize(), 12);
  EXPECT_EQ(d.FontBold(), cCommonDlg::True);
}

// --- Message table ----------------------------------------------------------------

TEST(cCommonDlgMessages, SharedKeysAndTheDefault) {
  const auto text = [](std::int32_t n) { return cCommonDlg::DescriptionOf(n); };
  // Two pairs of numbers share one text each: 28671 with 28668, and 32761 with 32760.
  EXPECT_EQ(text(28671), text(28668));
  EXPECT_EQ(text(28668),
            u"PDReturnDefault フラグが設定されていますが、hDevMode フィールドまたは hDevNames "
            u"フィールドが 0 ではありません。");
  EXPECT_EQ(text(32761), text(32760));
  EXPECT_EQ(text(32760), u"関数が指定したリソースをロードできません。");
  EXPECT_EQ(text(-32768), u"関数がダイアログ ボックスをロードできません。");
  EXPECT_EQ(text(20476), u"メンバ lpstrFile が指すバッファが小さすぎます。");
  EXPECT_EQ(text(32755), u"[キャンセル] ボタンが選択されました。");
  // Raw Win32 codes are not keys here. 0x3003 is the system's code for a file buffer that is too
  // small, and the table lists that message under 20476; likewise a dialog failure is found under
  // -32768 and not under 65535 or 32768.
  for (std::int32_t unknown : {32768, 65535, 0, -1, 0x3003, 32762, 20475}) {
    EXPECT_EQ(text(unknown), u"未知のｴﾗｰです。") << unknown;
  }
}

// The list has 26 keys, and two shared pairs leave 24 distinct texts. A wrongly merged or split
// message changes that count, and a lost one falls back to the default text and fails the check
// inside the loop.
TEST(cCommonDlgMessages, EveryKeyHasItsOwnTextButTheSharedPairs) {
  const std::int32_t keys[] = {-32768, 20476, 20477, 20478, 24574, 28660, 28661, 28662, 28663,
                               28664,  28665, 28666, 28667, 28668, 28669, 28670, 28671, 32751,
                               32752,  32755, 32757, 32758, 32759, 32760, 32761, 32765};
  std::vector<std::u16string> distinct;
  for (std::int32_t k : keys) {
    const std::u16string t = cCommonDlg::DescriptionOf(k);
    EXPECT_NE(t, u"未知のｴﾗｰです。") << k;
    if (std::find(distinct.begin(), distinct.end(), t) == distinct.end()) distinct.push_back(t);
  }
  EXPECT_EQ(distinct.size(), 24u);
}

}  // namespace
