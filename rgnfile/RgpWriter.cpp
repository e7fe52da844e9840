#include "rgnfile/RgpWriter.h"

#include <charconv>
#include <cstring>

#include "platform/forms/TextFile.h"

namespace rgnfile {

namespace {

// Decimal digits of 0..9999 without leading zeros, four bytes each, and their lengths:
// most fields are pixel coordinates and take one table look-up.
struct DigitTable {
  char digits[10000][4];
  std::uint8_t length[10000];
  char padded[10000][4];  // with leading zeros, for the lower half of larger numbers
  constexpr DigitTable() : digits(), length(), padded() {
    for (int v = 0; v < 10000; ++v) {
      int len = v >= 1000 ? 4 : v >= 100 ? 3 : v >= 10 ? 2 : 1;
      length[v] = static_cast<std::uint8_t>(len);
      for (int i = len - 1, r = v; i >= 0; --i, r /= 10)
        digits[v][i] = static_cast<char>('0' + r % 10);
      for (int i = 3, r = v; i >= 0; --i, r /= 10) padded[v][i] = static_cast<char>('0' + r % 10);
    }
  }
};
constexpr DigitTable kDigits;

// Writes the digits of u; `out` has room for 16 bytes.
inline char* Digits(char* out, std::uint32_t u) {
  if (u < 10000) {
    std::memcpy(out, kDigits.digits[u], 4);
    return out + kDigits.length[u];
  }
  if (u < 100'000'000) {
    const std::uint32_t hi = u / 10000, lo = u % 10000;
    std::memcpy(out, kDigits.digits[hi], 4);
    out += kDigits.length[hi];
    std::memcpy(out, kDigits.padded[lo], 4);
    return out + 4;
  }
  return std::to_chars(out, out + 10, u).ptr;
}

// Writes a field at `out` with 16 bytes of room.
inline char* Field(char* out, std::int32_t value) {
  const bool negative = value < 0;
  *out = negative ? '-' : ' ';
  const std::uint32_t magnitude =
      negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  return Digits(out + 1, magnitude);
}

// Writes a line at `out` with kMaxRgpLine + 16 bytes of room.
inline char* Line(char* out, const RunRec& run) {
  out = Field(out, run.X);
  *out++ = ';';
  out = Field(out, run.Y);
  *out++ = ';';
  out = Field(out, run.Width);
  out[0] = '\r';
  out[1] = '\n';
  return out + 2;
}

constexpr std::size_t kSlack = 16;
constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

char* FormatRgpField(char* out, std::int32_t value) {
  char buf[11 + kSlack];
  const std::size_t n = static_cast<std::size_t>(Field(buf, value) - buf);
  std::memcpy(out, buf, n);
  return out + n;
}

char* FormatRgpLine(char* out, const RunRec& run) {
  char buf[kMaxRgpLine + kSlack];
  const std::size_t n = static_cast<std::size_t>(Line(buf, run) - buf);
  std::memcpy(out, buf, n);
  return out + n;
}

std::string FormatRgpText(const RunRec* Runs, std::int32_t RunCount) {
  std::string text;
  text.reserve(static_cast<std::size_t>(RunCount > 0 ? RunCount : 0) * 16);
  char block[kBlock + kMaxRgpLine + kSlack];
  char* out = block;
  for (std::int32_t i = 1; i <= RunCount; ++i) {
    out = Line(out, Runs[i]);
    if (out >= block + kBlock) {
      text.append(block, out);
      out = block;
    }
  }
  text.append(block, out);
  return text;
}

void WriteRgpFile(const std::u16string& path, const RunRec* Runs, std::int32_t RunCount,
                  std::int16_t fileNumber, forms::OutputDurability durability) {
  // Lines are formatted a block at a time and handed to the file in one piece. A
  // failed write abandons the file itself (the old file stays), so there is nothing to
  // clean up here.
  forms::Open(path, forms::OpenMode::Output, fileNumber, durability);
  char block[kBlock + kMaxRgpLine + kSlack];
  char* out = block;
  for (std::int32_t i = 1; i <= RunCount; ++i) {
    out = Line(out, Runs[i]);
    if (out >= block + kBlock) {
      forms::Print(fileNumber, std::string_view(block, static_cast<std::size_t>(out - block)));
      out = block;
    }
  }
  forms::Print(fileNumber, std::string_view(block, static_cast<std::size_t>(out - block)));
  forms::Close(fileNumber);
}

}  // namespace rgnfile
