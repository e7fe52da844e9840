/*
 * Turns the file's colour entries into opaque pixels with one read, then pads the table to 256, so
 * that a lookup with any 8-bit index needs no range check.
 */
#include "platform/image/Palette.h"

#include <cstddef>

#include "platform/image/ImageError.h"

namespace image {

Palette ReadPalette(ByteSource& source, const BmpInfo& info) {
  Palette palette;
  palette.fill(0xFF000000u);
  if (info.bitsPerPixel > 8 || info.paletteEntries == 0) return palette;
  std::uint8_t bytes[256 * 4];
  // BmpInfo keeps 1..256 entries of 3 or 4 bytes.
  const auto entries = static_cast<std::size_t>(info.paletteEntries);
  const auto entryBytes = static_cast<std::size_t>(info.paletteEntryBytes);
  const std::size_t size = entries * entryBytes;
  if (source.ReadAt(info.paletteOffset, bytes, size) != size) {
    throw DecodeError(DecodeFailure::Unreadable, "palette cut short");
  }
  for (std::size_t i = 0; i < entries; ++i) {
    const std::uint8_t* e = bytes + i * entryBytes;
    // The bytes lie blue, green, red; a fourth byte, where entries have one, is stepped over and
    // never becomes alpha.
    palette[i] = 0xFF000000u | (std::uint32_t{e[2]} << 16) | (std::uint32_t{e[1]} << 8) | e[0];
  }
  for (std::size_t i = entries; i < 256; ++i) palette[i] = palette[0];
  return palette;
}

}  // namespace image
