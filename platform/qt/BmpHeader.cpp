/*
 * Reads the fixed little-endian fields at the start of a BMP, then works out from them how long
 * the file has to be. Parse checks the length before it reads fields, because U32 and U16 check no
 * bounds themselves.
 */
#include "platform/qt/BmpHeader.h"

#include <cstdlib>

namespace qtk {
namespace {

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::optional<BmpHeader> BmpHeader::Parse(std::span<const std::uint8_t> b) {
  constexpr std::size_t kFileHeader = 14;
  if (b.size() < kFileHeader + 12 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  BmpHeader h;
  h.pixelOffset = U32(b, 10);
  const std::uint32_t infoSize = U32(b, kFileHeader);
  // Compression keeps its default 0 here, so such a picture counts as uncompressed in
  // RequiredFileSize.
  if (infoSize == 12) {  // OS/2 core header: 16-bit sizes
    h.width = U16(b, kFileHeader + 4);
    h.height = U16(b, kFileHeader + 6);
    h.bitsPerPixel = U16(b, kFileHeader + 10);
    return h;
  }
  if (infoSize < 40 || b.size() < kFileHeader + 40) return std::nullopt;
  h.width = static_cast<std::int32_t>(U32(b, kFileHeader + 4));
  // Widened to 64 bits before the sign is dropped: -2147483648 has no positive 32-bit counterpart.
  h.height = std::llabs(static_cast<std::int32_t>(U32(b, kFileHeader + 8)));
  h.bitsPerPixel = U16(b, kFileHeader + 14);
  h.compression = U32(b, kFileHeader + 16);
  return h;
}

std::int64_t BmpHeader::RequiredFileSize() const {
  const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
  if (!uncompressed || width <= 0 || height <= 0 || bitsPerPixel <= 0) return 0;
  const std::int64_t rowBits = width * bitsPerPixel;
  // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, so the stride is 32 while the
  // last row needs 30. With 2 rows from offset 54 the result is 116.
  const std::int64_t stride = (rowBits + 31) / 32 * 4;
  return static_cast<std::int64_t>(pixelOffset) + stride * (height - 1) + (rowBits + 7) / 8;
}

}  // namespace qtk
