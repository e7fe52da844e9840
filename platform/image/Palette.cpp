#include "platform/image/Palette.h"

#include <cstddef>

#include "platform/image/ImageError.h"

namespace image {

Palette ReadPalette(ByteSource& source, const BmpInfo& info) {
  Palette palette;
  palette.fill(0xFF000000u);
  if (info.bitsPerPixel > 8 || info.paletteEntries == 0) return palette;
  std::uint8_t bytes[256 * 4];
  const std::size_t size = static_cast<std::size_t>(info.paletteEntries) * info.paletteEntryBytes;
  if (source.ReadAt(info.paletteOffset, bytes, size) != size) {
    throw DecodeError(DecodeFailure::Unreadable, "palette cut short");
  }
  for (int i = 0; i < info.paletteEntries; ++i) {
    const std::uint8_t* e = bytes + static_cast<std::size_t>(i) * info.paletteEntryBytes;
    palette[i] = 0xFF000000u | (std::uint32_t{e[2]} << 16) | (std::uint32_t{e[1]} << 8) | e[0];
  }
  for (int i = info.paletteEntries; i < 256; ++i) palette[i] = palette[0];
  return palette;
}

}  // namespace image
