// The layer's ANSI code page: conversions in both directions, the default char, the
// locale's default.
#include "platform/win32/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/CodePageGuard.h"

using namespace std::literals;
using rgntest::CodePageGuard;

namespace {

struct Row {
  const char* name;
  win32::UINT cp;
  std::u16string text;
  std::string bytes;
};

class CodePageRoundTrip : public ::testing::TestWithParam<Row> {};

TEST_P(CodePageRoundTrip, ConvertsBothWays) {
  const Row& row = GetParam();
  CodePageGuard cp(row.cp);
  EXPECT_EQ(win32::ToAnsi(row.text), row.bytes);
  EXPECT_EQ(win32::FromAnsi(row.bytes), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CodePageRoundTrip,
    ::testing::Values(
        Row{"Utf8Japanese", 65001, u"ビットマップ(*.bmp)",
            "\xE3\x83\x93\xE3\x83\x83\xE3\x83\x88\xE3\x83\x9E\xE3\x83\x83\xE3\x83\x97(*.bmp)"},
        Row{"ShiftJisJapanese", 932, u"リージョン", "\x83\x8A\x81\x5B\x83\x57\x83\x87\x83\x93"},
        // Trail bytes that look like ASCII ("\\" is 0x5C) stay inside their character.
        Row{"ShiftJisTrailByteBackslash", 932, u"ソ表", "\x83\x5C\x95\x5C"},
        Row{"ShiftJisHalfWidthKatakana", 932, u"ｴﾗｰ", "\xB4\xD7\xB0"},
        Row{"Western1252", 1252, u"café €", "caf\xE9 \x80"},
        Row{"EmbeddedNulsKept", 932, u"表\0*.bmp\0"s, "\x95\x5C\0*.bmp\0"s},
        Row{"AsciiWithNuls", 65001, u"All Files (*.*)\0*.*\0"s, "All Files (*.*)\0*.*\0"s},
        Row{"Empty", 932, u"", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodePage, UnrepresentableCharacterBecomesDefaultChar) {
  CodePageGuard cp(932);
  EXPECT_EQ(win32::ToAnsi(u"a한b"), "a?b");
  // A character outside the BMP is one '?', not one per surrogate.
  EXPECT_EQ(win32::ToAnsi(u"x\U0001F600y"), "x?y");
  // Lone surrogates.
  EXPECT_EQ(win32::ToAnsi(u"\xD800z"s), "?z");
  EXPECT_EQ(win32::ToAnsi(u"z\xDC00"s), "z?");
}

TEST(CodePage, Utf8KeepsEveryCharacter) {
  CodePageGuard cp(65001);
  const std::u16string text = u"한\U0001F600ｴ";
  EXPECT_EQ(win32::FromAnsi(win32::ToAnsi(text)), text);
}

TEST(CodePage, InvalidBytesBecomeReplacementCharacters) {
  {
    CodePageGuard cp(932);
    // A lead byte at the very end has no trail byte.
    EXPECT_EQ(win32::FromAnsi("ab\x83"), u"ab\xFFFD");
  }
  {
    CodePageGuard cp(65001);
    EXPECT_EQ(win32::FromAnsi("a\xFF"
                              "b"),
              u"a\xFFFD"
              u"b");
  }
}

// The UTF-8 code page is as strict as the toolkit's own decoder: no overlong form,
// encoded surrogate or code point beyond U+10FFFF comes back as a character ("/").
TEST(CodePage, Utf8TakesNoMalformedFormAsACharacter) {
  CodePageGuard cp(65001);
  const char* forms[] = {"\xc0\xaf",     "\xe0\x80\xaf",     "\xf0\x80\x80\xaf",    "\xed\xa0\x80",
                         "\xed\xbf\xbf", "\xf4\x90\x80\x80", "\xf8\x88\x80\x80\x80"};
  for (const char* bytes : forms) {
    SCOPED_TRACE(bytes);
    const std::u16string text = win32::FromAnsi(bytes);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_not_of(u'\uFFFD'), std::u16string::npos);
  }
}

TEST(CodePage, UnknownCodePageKeepsTheCurrentOne) {
  CodePageGuard cp(1252);
  EXPECT_FALSE(win32::SetAnsiCodePage(4242424));
  EXPECT_EQ(win32::GetACP(), 1252u);
  EXPECT_EQ(win32::ToAnsi(u"é"), "\xE9");
}

TEST(CodePage, LocaleDefault) {
  const struct {
    const char* lang;
    win32::UINT cp;
  } rows[] = {{"ja_JP.UTF-8", 65001},      {"ja_JP.SJIS", 932}, {"ja_JP.Shift_JIS", 932},
              {"ja_JP.sjis@euro", 932},    {"C", 65001},        {"POSIX", 65001},
              {"en_US.ISO-8859-1", 65001}, {"", 65001}};
  struct SavedEnv {
    const char* name;
    std::optional<std::string> value;
  } saved[] = {{"LC_ALL", {}}, {"LC_CTYPE", {}}, {"LANG", {}}};
  for (auto& e : saved) {
    if (const char* v = std::getenv(e.name)) e.value = v;
  }
  unsetenv("LC_CTYPE");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.lang);
    setenv("LC_ALL", row.lang, 1);
    setenv("LANG", row.lang, 1);
    EXPECT_EQ(win32::LocaleAnsiCodePage(), row.cp);
  }
  for (const auto& e : saved) {
    if (e.value)
      setenv(e.name, e.value->c_str(), 1);
    else
      unsetenv(e.name);
  }
}

}  // namespace
