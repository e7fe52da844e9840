// The Action field's text as a 16-bit number: signs, blanks, full-width digits and
// fractions are numbers; every number outside the range overflows, however it is
// written; anything else is a type mismatch.
#include <gtest/gtest.h>

#include "dialogs/DialogError.h"
#include "examples/dialogdemo/ActionNumber.h"

namespace {

using demo::ParseActionNumber;

// Fractions round to the nearest whole number and ties go to the even one: 2.5 gives 2, 3.5 gives
// 4. Rounding precedes the range check, so -32768.5 becomes -32768 and still fits.
TEST(ActionNumber, NumbersInRange) {
  struct Case {
    std::u16string text;
    std::int16_t value;
  } cases[] = {
      {u"3", 3},
      {u"-1", -1},
      {u"+5", 5},
      {u"0", 0},
      {u"-0", 0},
      {u" 7 ", 7},
      {u"\u30006\u3000", 6},
      {u"\uFF13", 3},
      {u"\uFF0D\uFF11", -1},
      {u"007", 7},
      {u"2.5", 2},
      {u"3.5", 4},
      {u"-2.5", -2},
      {u"1.", 1},
      {u".6", 1},
      {u"-32768", -32768},
      {u"32767", 32767},
      {u"32767.4", 32767},
      {u"-32768.5", -32768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(ParseActionNumber(c.text), c.value);
  }
}

// The limits hold after rounding: 32767.5 ties to the even 32768 and -32768.6 goes to -32769, each
// one step too far. The 400-digit texts exceed even the range of a double, yet must count as
// numbers.
TEST(ActionNumber, EveryNumberOutsideTheRangeOverflows) {
  const std::u16string cases[] = {
      u"32768",
      u"-32769",
      u"65536",
      u"99999999999999999999",
      u"-99999999999999999999",
      u"32767.5",
      u"-32768.6",
      std::u16string(400, u'9'),
      u"1" + std::u16string(400, u'0') + u".5",
  };
  for (const std::u16string& text : cases) {
    // Cut to 30 characters to keep the long cases readable; the minimum stops the iterator from
    // passing the end of short ones.
    SCOPED_TRACE(std::string(text.begin(), text.begin() + std::min<std::size_t>(text.size(), 30)));
    try {
      ParseActionNumber(text);
      ADD_FAILURE() << "no error";
    } catch (const DialogError& e) {
      EXPECT_EQ(e.Kind(), DialogErrorKind::Overflow);
      EXPECT_EQ(e.Number(), 6);
    }
  }
}

// Hexadecimal, exponent, inf and nan are forms that strtod would accept, so they hold the parser
// to plain decimals. Blanks may surround a number but not split it.
TEST(ActionNumber, TextThatIsNoNumberIsATypeMismatch) {
  const std::u16string cases[] = {u"",     u" ",   u"abc", u"1-", u"--1", u"+-1", u"1.2.3",
                                  u"0x10", u"1 2", u"+",   u".",  u"inf", u"nan", u"1e3"};
  for (const std::u16string& text : cases) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    try {
      ParseActionNumber(text);
      ADD_FAILURE() << "no error";
    } catch (const DialogError& e) {
      EXPECT_EQ(e.Kind(), DialogErrorKind::TypeMismatch);
    }
  }
}

}  // namespace
