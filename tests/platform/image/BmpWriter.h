#pragma once
// Writes BMP files of any header version, depth and compression for the decoder's
// tests, with fixed pseudo-random content: palettes, packed pixels, and RLE streams
// that mix encoded runs, absolute runs, deltas and early ends of line.
#include <cstdint>
#include <string>
#include <vector>

namespace bmptest {

using Bytes = std::vector<std::uint8_t>;

struct Layout {
  int header = 40;  // 12 core, 16 or 64 OS/2 2.x, 40 info, 52, 56, 108 V4, 124 V5
  int bpp = 24;
  std::uint32_t compression = 0;  // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields, 6 alpha bit fields
  bool topDown = false;
  std::uint32_t masks[4] = {};        // red, green, blue, alpha (bit fields)
  int colorsUsed = 0;                 // palette entries written; 0: 2^bpp
  bool indicesBeyondPalette = false;  // pixels may use indices the palette lacks
};

// A width × height file of `layout` with content from `seed`.
Bytes MakeBmp(const Layout& layout, int width, int height, std::uint32_t seed);

// A 16- or 32-bit BI_RGB or bit field file of the given pixel values, top row first.
Bytes MakePackedBmp(const Layout& layout, int width, int height,
                    const std::vector<std::uint32_t>& values);

void Put16(Bytes& b, std::size_t at, std::uint16_t v);
void Put32(Bytes& b, std::size_t at, std::uint32_t v);

}  // namespace bmptest
