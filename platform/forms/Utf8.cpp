#include "platform/forms/Utf8.h"

#include <cstdint>

namespace forms {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kKeptByte = 0xDC00;  // + a byte of 0x80 to 0xFF

bool IsKeptByte(char32_t c) { return c >= kKeptByte + 0x80 && c <= kKeptByte + 0xFF; }
char16_t KeptByte(char b) {
  return static_cast<char16_t>(kKeptByte + static_cast<unsigned char>(b));
}

bool IsHigh(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void PutUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (IsKeptByte(c)) {
      out += static_cast<char>(c - kKeptByte);
      continue;
    } else if (IsHigh(c) || IsLow(c)) {
      c = kReplacement;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

namespace {

// The well-formed byte sequences of Unicode's table 3-7: the lead byte fixes how many
// continuation bytes follow and the range of the first of them, which is what rules out
// overlong forms (C0, C1, E0 80..9F, F0 80..8F), surrogates (ED A0..BF) and code points
// beyond U+10FFFF (F4 90..BF, F5..FF). A malformed sequence is replaced as far as it
// went right: the lead byte and each continuation byte that still fitted, by one U+FFFD
// or, to keep the bytes, by one stand-in per byte.
std::u16string Decode(std::string_view bytes, bool keepBytes) {
  std::u16string out;
  out.reserve(bytes.size());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int extra = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the first continuation byte
    char32_t c = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      extra = 1;
      c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      extra = 2;
      c = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extra = 3;
      c = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      // a continuation byte or a lead byte never used
      out.push_back(keepBytes ? KeptByte(bytes[i]) : kReplacement);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= n) {
        ok = false;
        break;
      }
      const auto b = static_cast<unsigned char>(bytes[j]);
      if (b < lo || b > hi) {
        ok = false;
        break;
      }
      c = (c << 6) | (b & 0x3F);
      lo = 0x80;
      hi = 0xBF;
    }
    if (!ok) {
      if (keepBytes) {
        for (std::size_t k = i; k < j; ++k) out.push_back(KeptByte(bytes[k]));
      } else {
        out.push_back(kReplacement);
      }
      i = j;  // the byte that did not fit starts over
      continue;
    }
    PutUtf16(out, c);
    i = j;
  }
  return out;
}

}  // namespace

std::u16string FromUtf8(std::string_view bytes) { return Decode(bytes, false); }

std::u16string FromFileName(std::string_view bytes) { return Decode(bytes, true); }

std::u16string ShownName(std::u16string text) {
  for (char16_t& c : text)
    if (IsKeptByte(c)) c = kReplacement;
  return text;
}

}  // namespace forms
