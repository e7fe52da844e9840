/*
 * Decodes UTF-8 into code points and writes each as one or two UTF-16 units.
 */
#include "cli/Utf16.h"

#include <cstdint>

namespace cli {

std::u16string FromUtf8(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = 0xFFFD;
    // A sequence that fails the checks keeps this length, so one U+FFFD stands for its first byte
    // and decoding resumes at the next.
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else {
      const int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
      if (extra > 0 && i + static_cast<std::size_t>(extra) < s.size()) {
        std::uint32_t v = c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
          const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
          if ((d & 0xC0) != 0x80) {
            ok = false;
            break;
          }
          v = (v << 6) | (d & 0x3F);
        }
        // Refuses overlong forms: E0 80 80 yields 0, below 0x800.
        const std::uint32_t min = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (ok && v >= min && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
          cp = v;
          len = static_cast<std::size_t>(extra) + 1;
        }
      }
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, which gives D83D and DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += len;
  }
  return out;
}

}  // namespace cli
