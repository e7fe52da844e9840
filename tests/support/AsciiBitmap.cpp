/*
 * Turns rows of characters into a complete BMP file in memory, then writes it out in one go. The
 * input is checked and each character looked up in the legend while the bytes are built, so bad
 * art throws before the target file is opened. Raw bytes take the same final writing step, without
 * any checks on their content.
 */
#include "tests/support/AsciiBitmap.h"

#include <fstream>
#include <stdexcept>

namespace rgntest {
namespace {

// Low byte first, as BMP requires, whatever the host's byte order: 0x1234 is stored as 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

// Red sits in the lowest byte, so 0x0000FF is red and 0xFF0000 blue. The static map outlives every
// caller's reference.
const AsciiLegend& DefaultLegend() {
  static const AsciiLegend legend{{'.', 0xFFFFFF}, {'#', 0x000000}, {'r', 0x0000FF},
                                  {'g', 0x00FF00}, {'b', 0xFF0000}, {'w', 0xFFFFFE}};
  return legend;
}

std::vector<std::uint8_t> AsciiBitmapBytes(const AsciiRows& rows, const AsciiLegend& legend) {
  if (rows.empty() || rows.front().empty()) throw std::invalid_argument("ascii bitmap: no pixels");
  const std::size_t width = rows.front().size();
  for (const auto& row : rows) {
    if (row.size() != width) throw std::invalid_argument("ascii bitmap: ragged rows");
  }
  const auto height = static_cast<std::uint32_t>(rows.size());
  // BMP rows are padded to a multiple of four bytes. Six pixels take 18 bytes: 18 + 3 = 21,
  // rounded down to 20, so two bytes of padding follow.
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t imageSize = stride * height;
  std::vector<std::uint8_t> out;
  // 54 is the 14-byte file header plus the 40-byte info header; the pixels start right after them.
  out.reserve(54 + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + imageSize);  // file size
  Put32(out, 0);               // reserved
  Put32(out, 54);              // offset of the pixels
  Put32(out, 40);              // BITMAPINFOHEADER
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, height);  // positive: bottom-up
  Put16(out, 1);       // planes
  Put16(out, 24);      // bits per pixel
  Put32(out, 0);       // BI_RGB
  Put32(out, imageSize);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // The test comes before the decrement takes effect, so the unsigned index runs down to 0 and
  // stops without wrapping: three rows give 2, 1, 0.
  for (std::size_t y = rows.size(); y-- > 0;) {  // bottom-up
    const std::string& row = rows[y];
    std::size_t written = 0;
    for (char c : row) {
      auto it = legend.find(c);
      if (it == legend.end())
        throw std::invalid_argument(std::string("ascii bitmap: no colour for '") + c + "'");
      const std::uint32_t bgr = it->second;
      out.push_back(static_cast<std::uint8_t>(bgr >> 16));  // blue
      out.push_back(static_cast<std::uint8_t>(bgr >> 8));   // green
      out.push_back(static_cast<std::uint8_t>(bgr));        // red
      written += 3;
    }
    for (; written < stride; ++written) out.push_back(0);
  }
  return out;
}

void WriteAsciiBitmap(const std::filesystem::path& path, const AsciiRows& rows,
                      const AsciiLegend& legend) {
  WriteBytes(path, AsciiBitmapBytes(rows, legend));
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state and makes the write do nothing, so this
  // one check covers both.
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace rgntest
