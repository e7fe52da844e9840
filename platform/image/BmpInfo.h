#pragma once
// The headers of a BMP file, read and checked before any pixel memory is taken:
//
//   "BM" file header (14 bytes)  pixel offset at 10
//   info header                  12 core (OS/2 1.x), 16..64 OS/2 2.x, 40 info,
//                                52/56 (with masks), 108 V4, 124 V5
//   [3 or 4 masks]               only after a 40-byte header with (alpha) bit fields
//   [palette]                    1..8 bits: entries of 3 (core) or 4 bytes, B G R (x)
//   pixel rows                   bottom-up unless the height is negative; each row
//                                padded to 4 bytes; or an RLE8/RLE4 stream
#include <cstdint>
#include <span>

#include "platform/image/ByteSource.h"

namespace image {

enum class BmpCompression : std::uint32_t {
  Rgb = 0,
  Rle8 = 1,
  Rle4 = 2,
  BitFields = 3,
  AlphaBitFields = 6,
};

struct BmpInfo {
  std::int32_t width = 0;
  std::int32_t height = 0;  // always positive; see topDown
  bool topDown = false;     // the first stored row is the top one
  int bitsPerPixel = 0;
  BmpCompression compression = BmpCompression::Rgb;
  // Colour masks in the pixel value (16 and 32 bits; defaults for BI_RGB).
  std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
  // Palette (1..8 bits): `paletteEntries` entries of `paletteEntryBytes` at `paletteOffset`,
  // all inside the file.
  std::int64_t paletteOffset = 0;
  int paletteEntries = 0;
  int paletteEntryBytes = 4;
  std::int64_t pixelOffset = 0;

  // Bytes of one stored row without and with its padding (uncompressed pictures).
  std::int64_t RowBytes() const {
    return (static_cast<std::int64_t>(width) * bitsPerPixel + 7) / 8;
  }
  std::int64_t Stride() const {
    return (static_cast<std::int64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  }
  bool IsRle() const {
    return compression == BmpCompression::Rle8 || compression == BmpCompression::Rle4;
  }
};

// True when the bytes start like a BMP file ("BM").
bool HasBmpSignature(std::span<const std::uint8_t> start);

// Reads and checks the headers: a known header, a supported depth and compression,
// a size within the limits (TooLarge, from the header alone), masks, palette and, for
// uncompressed pictures, every pixel row inside the file (the last row's padding may
// be missing). Throws DecodeError.
BmpInfo ReadBmpInfo(ByteSource& source);

}  // namespace image
