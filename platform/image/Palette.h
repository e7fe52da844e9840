#pragma once
// The colour table of a BMP of 1 to 8 bits per pixel, as 0xFFRRGGBB pixels. It always
// has 256 entries: indices the file's table does not reach give its entry 0 (black
// when the table is empty), as image tools read short palettes.
#include <array>
#include <cstdint>

#include "platform/image/BmpInfo.h"
#include "platform/image/ByteSource.h"

namespace image {

using Palette = std::array<std::uint32_t, 256>;

// Throws DecodeError (Unreadable) when the table cannot be read.
Palette ReadPalette(ByteSource& source, const BmpInfo& info);

}  // namespace image
