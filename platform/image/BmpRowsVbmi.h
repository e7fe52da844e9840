#pragma once
// Vector forms of the BMP row conversions for processors with AVX-512 VBMI (byte
// permutes). Each converts the longest whole-block prefix of a row and returns how many
// pixels it did; the caller's scalar loop does the rest. Elsewhere Available() is false.
#include <cstdint>

#include "platform/image/Palette.h"

namespace image::vbmi {

// The palette as three byte planes (blue, green, red), for Indexed8.
struct Planes {
  alignas(64) std::uint8_t blue[256], green[256], red[256];
};

bool Available();
Planes PlanesOf(const Palette& palette);
// 8-bit indices to 0xFFRRGGBB, 64 pixels a block.
std::int32_t Indexed8(const std::uint8_t* row, std::uint32_t* out, std::int32_t width,
                      const Planes& planes);
// B G R bytes to 0xFFRRGGBB, 16 pixels a block; reads nothing past the row.
std::int32_t Bgr24(const std::uint8_t* row, std::uint32_t* out, std::int32_t width);

}  // namespace image::vbmi
