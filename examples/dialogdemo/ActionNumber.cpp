#include "examples/dialogdemo/ActionNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "dialogs/DialogError.h"

namespace demo {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; }

// Full-width forms (U+FF01..U+FF5E) as their ASCII characters; others unchanged.
char16_t Narrow(char16_t c) { return c >= u'\uFF01' && c <= u'\uFF5E' ? char16_t(c - 0xFEE0) : c; }

[[noreturn]] void NotANumber() {
  throw DialogError(DialogErrorKind::TypeMismatch, "Action: not a number");
}

}  // namespace

std::int16_t ParseActionNumber(const std::u16string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;

  // Sign, digits, at most one decimal point, at least one digit.
  std::string ascii;
  bool negative = false, point = false, digit = false;
  for (std::size_t i = begin; i < end; ++i) {
    const char16_t c = Narrow(text[i]);
    if ((c == u'+' || c == u'-') && i == begin) {
      negative = c == u'-';
    } else if (c == u'.' && !point) {
      point = true;
      ascii.push_back('.');
    } else if (c >= u'0' && c <= u'9') {
      digit = true;
      ascii.push_back(static_cast<char>(c));
    } else {
      NotANumber();
    }
  }
  if (!digit) NotANumber();

  double value = 0;
  const auto [rest, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // Only a number too large even for a double is out of range here.
  if (error == std::errc::result_out_of_range) {
    throw DialogError(DialogErrorKind::Overflow, "Action: out of range");
  }
  if (error != std::errc() || rest != ascii.data() + ascii.size()) NotANumber();
  value = std::nearbyint(negative ? -value : value);  // the default rounding: ties to even
  if (value < -32768.0 || value > 32767.0) {
    throw DialogError(DialogErrorKind::Overflow, "Action: out of range");
  }
  return static_cast<std::int16_t>(value);
}

}  // namespace demo
