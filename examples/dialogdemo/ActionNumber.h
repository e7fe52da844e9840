#pragma once
// The number typed in the demo's Action field, converted as the toolkit converts text
// for a 16-bit integer property: blanks around it are dropped, full-width digits and
// signs count as their ASCII forms, a sign and a decimal fraction are allowed, and the
// value is rounded to the nearest whole number (ties to even).
#include <cstdint>
#include <string>

namespace demo {

// Throws DialogError TypeMismatch for a text that is no number (also the empty text)
// and DialogError Overflow for a number outside -32768 to 32767, however long it is.
std::int16_t ParseActionNumber(const std::u16string& text);

}  // namespace demo
