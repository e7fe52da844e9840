// The toolkit's one UTF-8 conversion: every range both ways, and every classic malformed
// sequence becomes U+FFFD, never a character such as "/" that could change a path.
#include "platform/forms/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A high surrogate followed at once by a low one makes one four-byte character; a surrogate in no
// such pair becomes U+FFFD, bytes EF BF BD, and its neighbours stay. In D83D D83D DE00 the first
// high is replaced and the second still pairs with DE00, giving F0 9F 98 80.
TEST(Utf8, EncodesEveryRangeAndReplacesUnpairedSurrogates) {
  struct Case {
    const char* name;
    std::u16string in;
    std::string out;
  } cases[] = {
      {"ascii", u"a/b.rgp", "a/b.rgp"},
      {"two bytes", u"\u00e9", "\xc3\xa9"},
      {"japanese", u"形状.rgp", "\xe5\xbd\xa2\xe7\x8a\xb6.rgp"},
      {"surrogate pair", u"\U0001F600", "\xf0\x9f\x98\x80"},
      {"last plane", u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
      {"lone high", std::u16string{0xD83D, u'x'}, "\xef\xbf\xbdx"},
      {"high at end", std::u16string{u'x', 0xD83D}, "x\xef\xbf\xbd"},
      {"lone low", std::u16string{0xDE00}, "\xef\xbf\xbd"},
      {"two highs", std::u16string{0xD83D, 0xD83D, 0xDE00}, "\xef\xbf\xbd\xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(forms::ToUtf8(c.in), c.out);
  }
}

// The count is part of what is tested: it fixes how many replacement characters a malformed part
// gives, not only that there is one.
std::u16string Bad(int n) { return std::u16string(static_cast<std::size_t>(n), u'\uFFFD'); }

TEST(Utf8, DecodesWellFormedTextAndReplacesEachMalformedPart) {
  using namespace std::string_literals;
  // Bytes that could still begin a well-formed character share one U+FFFD, and a byte that cannot
  // continue them starts anew: E5 BD gives one, but E0 80 AF gives three, as 80 may not follow E0.
  // Some literals are split before "b", "c" or "d" because a hex escape would swallow those
  // letters as digits. The s suffix keeps the text after the NUL.
  struct Case {
    const char* name;
    std::string in;
    std::u16string out;
  } cases[] = {
      {"ascii", "a/b.bmp", u"a/b.bmp"},
      {"NUL byte", "a\0b"s, u"a\0b"s},
      {"two bytes", "\xc3\xa9", u"\u00e9"},
      {"three bytes", "\xe5\xbd\xa2", u"形"},
      {"four bytes", "\xf0\x9f\x98\x80", u"\U0001F600"},
      {"highest code point", "\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
      {"noncharacter U+FFFE is a character", "\xef\xbf\xbe", u"\uFFFE"},
      {"overlong slash, two bytes",
       "a\xc0\xaf"
       "b",
       u"a" + Bad(2) + u"b"},
      {"overlong slash, three bytes", "\xe0\x80\xaf", Bad(3)},
      {"overlong slash, four bytes", "\xf0\x80\x80\xaf", Bad(4)},
      {"overlong NUL", "\xc0\x80", Bad(2)},
      {"largest overlong, two bytes", "\xc1\xbf", Bad(2)},
      {"largest overlong, three bytes", "\xe0\x9f\xbf", Bad(3)},
      {"largest overlong, four bytes", "\xf0\x8f\xbf\xbf", Bad(4)},
      {"just above U+10FFFF", "\xf4\x90\x80\x80", Bad(4)},
      {"lead byte F5", "\xf5\x80\x80\x80", Bad(4)},
      {"five-byte form", "\xf8\x88\x80\x80\x80", Bad(5)},
      {"six-byte form", "\xfc\x84\x80\x80\x80\x80", Bad(6)},
      {"bytes FE and FF", "\xfe\xff", Bad(2)},
      {"encoded high surrogate", "\xed\xa0\x80", Bad(3)},
      {"encoded low surrogate", "\xed\xbf\xbf", Bad(3)},
      {"encoded surrogate pair", "\xed\xa0\xbd\xed\xb8\x80", Bad(6)},
      {"lone continuation byte", "\x80", Bad(1)},
      {"two continuation bytes", "\x80\xbf", Bad(2)},
      {"two-byte form cut at the end", "x\xc3", u"x" + Bad(1)},
      {"three-byte form cut at the end", "\xe5\xbd", Bad(1)},
      {"four-byte form cut at the end", "\xf0\x9f\x98", Bad(1)},
      {"cut form before ASCII keeps the ASCII", "\xe5\xbd/", Bad(1) + u"/"},
      {"cut forms in a row",
       "a\xf1\x80\x80\xe1\x80\xc2"
       "b\x80"
       "c\x80\xbf"
       "d",
       u"a" + Bad(3) + u"b" + Bad(1) + u"c" + Bad(2) + u"d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(forms::FromUtf8(c.in), c.out);
  }
}

TEST(Utf8, EveryCodePointRoundTrips) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates are not characters and have no UTF-8 form, so they cannot round-trip here.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::u16string one;
    if (c < 0x10000) {
      one.push_back(static_cast<char16_t>(c));
    } else {
      // For U+1F600 the offset is 0xF600: its upper ten bits, 0x3D, give D83D, and its lower ten,
      // 0x200, give DE00.
      one.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      one.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    // ASSERT stops at the first bad code point; EXPECT could print over a million failures.
    ASSERT_EQ(forms::FromUtf8(forms::ToUtf8(one)), one) << std::hex << static_cast<unsigned>(c);
  }
}

// A file name's bytes, UTF-8 or not, come back unchanged: each byte of a malformed part
// is kept as U+DC00 + the byte (U+DC80 to U+DCFF, never an ASCII character); well-formed
// text decodes as FromUtf8 decodes it.
TEST(Utf8, FileNamesKeepTheirBytes) {
  struct Case {
    const char* name;
    std::string in;
    std::u16string out;
  } cases[] = {
      {"well-formed", "\xe5\xbd\xa2/a.bmp", u"形/a.bmp"},
      {"Latin-1 byte", "caf\xe9.bmp", std::u16string{u'c', u'a', u'f', 0xDCE9} + u".bmp"},
      {"EUC-JP", "\xc6\xfc\xcb\xdc", std::u16string{0xDCC6, 0xDCFC, 0xDCCB, 0xDCDC}},
      {"overlong slash", "a\xc0\xaf", std::u16string{u'a', 0xDCC0, 0xDCAF}},
      {"encoded surrogate", "\xed\xa0\x80", std::u16string{0xDCED, 0xDCA0, 0xDC80}},
      {"cut form before ASCII", "\xe5\xbd/", std::u16string{0xDCE5, 0xDCBD, u'/'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(forms::FromFileName(c.in), c.out);
    // ToUtf8 has to turn a lone U+DC80 to U+DCFF back into its single byte, although other lone
    // surrogates, such as U+DE00 in the first test, become U+FFFD.
    EXPECT_EQ(forms::ToUtf8(forms::FromFileName(c.in)), c.in);
  }
  for (int a = 0x80; a <= 0xFF; ++a) {
    for (int b = 0; b <= 0xFF; ++b) {
      const std::string in{static_cast<char>(a), static_cast<char>(b)};
      const std::u16string text = forms::FromFileName(in);
      ASSERT_EQ(forms::ToUtf8(text), in) << std::hex << a << ' ' << b;
      // An ASCII second byte rightly decodes to itself, so only the round trip is checked for it.
      if (b < 0x80) continue;
      for (char16_t c : text) ASSERT_GE(c, 0x80) << std::hex << a << ' ' << b;
    }
  }
}

// No pair of bytes that are not both ASCII decodes to an ASCII character.
TEST(Utf8, NoMalformedPairYieldsAnAsciiCharacter) {
  for (int a = 0x80; a <= 0xFF; ++a) {
    for (int b = 0x80; b <= 0xFF; ++b) {
      const std::string in{static_cast<char>(a), static_cast<char>(b)};
      // Well-formed pairs run through here too: C3 A9 gives U+00E9, which passes. C0 AF is the
      // telling case, since joining its payload bits unchecked would give 0x2F, a slash.
      for (char16_t c : forms::FromUtf8(in)) ASSERT_GE(c, 0x80) << std::hex << a << ' ' << b;
    }
  }
}

}  // namespace
