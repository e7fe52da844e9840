/*
 * Turns the start of a BMP into a checked description of where its masks, palette and pixels lie.
 * One read brings in the file header and up to 124 bytes of info header. The header's own size
 * picks the field layout, then pixel size, compression and depth are tested in that order before
 * masks and palette are located. The end of the headers is carried forward in 64 bits, since
 * palette and pixel offsets build on it. The first failed check throws, so no partly filled
 * BmpInfo is returned.
 */
#include "platform/image/BmpInfo.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>

#include "platform/image/ImageError.h"
#include "platform/image/ImageLimits.h"

namespace image {
namespace {

constexpr std::int64_t kFileHeader = 14;
constexpr std::size_t kLongestHeader = 124;  // V5; longer headers are read this far

[[noreturn]] void Fail(DecodeFailure kind, const std::string& reason) {
  throw DecodeError(kind, reason);
}

// Built byte by byte, so `b` needs no alignment. Widening before the shift keeps a high byte of
// 0x80 or more out of the sign bit of an int.
std::uint32_t U32(const std::uint8_t* b) {
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* b) { return static_cast<std::uint16_t>(b[0] | (b[1] << 8)); }

std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", v);
  return text;
}

enum class HeaderKind { Core, Os2, Windows };

// Size alone decides: 40, 52, 56 and anything above 64 count as Windows, other sizes from 16 to 64
// as OS/2 2.x. The difference matters later, when compression 3 and 6 are accepted for Windows
// only.
HeaderKind KindOf(std::uint32_t size) {
  if (size == 12) return HeaderKind::Core;
  if (size < 16) Fail(DecodeFailure::Unreadable, "unknown header size " + std::to_string(size));
  if (size <= 64 && size != 40 && size != 52 && size != 56) return HeaderKind::Os2;
  return HeaderKind::Windows;
}

// Shifted down to bit 0, an unbroken run is one less than a power of two: 0x7C00 gives 0x1F, and
// 0x1F & 0x20 is 0. A gap as in 0x5 leaves 0x5 & 0x6 = 4. Zero is let through first, as a channel
// with no bits.
bool Contiguous(std::uint32_t mask) {
  if (mask == 0) return true;
  const std::uint32_t bits = mask >> std::countr_zero(mask);
  return (bits & (bits + 1)) == 0;
}

void CheckDepth(const BmpInfo& info, std::uint32_t rawCompression) {
  const int bpp = info.bitsPerPixel;
  bool ok = false;
  switch (info.compression) {
    case BmpCompression::Rgb:
      ok = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
      break;
    case BmpCompression::Rle8: ok = bpp == 8; break;
    case BmpCompression::Rle4: ok = bpp == 4; break;
    case BmpCompression::BitFields:
    case BmpCompression::AlphaBitFields: ok = bpp == 16 || bpp == 32; break;
  }
  if (!ok) {
    Fail(DecodeFailure::Unreadable, std::to_string(bpp) + " bits per pixel with compression " +
                                        std::to_string(rawCompression));
  }
}

}  // namespace

bool HasBmpSignature(std::span<const std::uint8_t> start) {
  return start.size() >= 2 && start[0] == 'B' && start[1] == 'M';
}

BmpInfo ReadBmpInfo(ByteSource& source) {
  const std::int64_t fileSize = source.Size();
  std::uint8_t h[kFileHeader + kLongestHeader] = {};
  const std::size_t got = source.ReadAt(0, h, sizeof h);
  if (got < 2 || !HasBmpSignature({h, got})) Fail(DecodeFailure::NotAPicture, "no BMP signature");
  if (got < kFileHeader + 4) Fail(DecodeFailure::Unreadable, "header cut short");

  const std::uint32_t headerSize = U32(h + 14);
  const HeaderKind kind = KindOf(headerSize);
  if (kFileHeader + static_cast<std::int64_t>(headerSize) > fileSize) {
    Fail(DecodeFailure::Unreadable, "header cut short");
  }
  // Fields beyond a short OS/2 2.x header read as 0 (the buffer is zero-filled and
  // only the header's own bytes count).
  const std::size_t known = std::min<std::size_t>(headerSize, kLongestHeader);
  // After a 16-byte header the read has already brought in palette or pixel bytes, which would
  // otherwise be taken for the compression and colour count.
  std::fill(h + kFileHeader + known, h + sizeof h, std::uint8_t{0});
  const std::uint8_t* ih = h + kFileHeader;

  BmpInfo info;
  std::int64_t width = 0, height = 0;
  std::uint32_t compression = 0, colorsUsed = 0;
  if (kind == HeaderKind::Core) {
    width = U16(ih + 4);
    height = U16(ih + 6);
    info.bitsPerPixel = U16(ih + 10);
    info.paletteEntryBytes = 3;
  } else {
    width = static_cast<std::int32_t>(U32(ih + 4));
    height = static_cast<std::int32_t>(U32(ih + 8));
    info.bitsPerPixel = U16(ih + 14);
    compression = U32(ih + 16);
    colorsUsed = U32(ih + 32);
  }
  info.topDown = height < 0;
  // In 64 bits even a height of -2147483648 can be negated.
  if (height < 0) height = -height;
  // The claimed size first, before anything else is read or allocated.
  if (BeyondLimits(width, height)) {
    Fail(DecodeFailure::TooLarge,
         std::to_string(width) + " x " + std::to_string(height) + " pixels");
  }
  // OS/2 2.x gives 3 and 4 other meanings (Huffman 1D, RLE24), neither supported.
  const bool known_compression =
      compression <= 2 || (kind == HeaderKind::Windows && (compression == 3 || compression == 6));
  if (!known_compression) {
    Fail(DecodeFailure::Unreadable,
         "compression " + std::to_string(compression) + " not supported");
  }
  // The cast comes after the check above, so the value is a named enumerator and the switch in
  // CheckDepth covers it.
  info.compression = static_cast<BmpCompression>(compression);
  CheckDepth(info, compression);

  if (width <= 0 || height <= 0) {
    Fail(DecodeFailure::Unreadable,
         "no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  }
  info.width = static_cast<std::int32_t>(width);
  info.height = static_cast<std::int32_t>(height);

  // Colour masks: in the header from 52 bytes on, else right after a 40-byte header.
  std::int64_t headersEnd = kFileHeader + headerSize;
  const bool bitFields = info.compression == BmpCompression::BitFields ||
                         info.compression == BmpCompression::AlphaBitFields;
  if (bitFields) {
    const std::uint8_t* masks = ih + 40;
    std::uint8_t extra[16];
    if (headerSize < 52) {
      // The fourth mask is read but not kept; it counts only towards headersEnd, so that what
      // follows starts at 70 instead of 66.
      const std::size_t n = info.compression == BmpCompression::AlphaBitFields ? 16 : 12;
      if (source.ReadAt(headersEnd, extra, n) != n) {
        Fail(DecodeFailure::Unreadable, "bit field masks cut short");
      }
      headersEnd += static_cast<std::int64_t>(n);
      masks = extra;
    }
    info.redMask = U32(masks);
    info.greenMask = U32(masks + 4);
    info.blueMask = U32(masks + 8);
    for (std::uint32_t m : {info.redMask, info.greenMask, info.blueMask}) {
      if (!Contiguous(m))
        Fail(DecodeFailure::Unreadable, "bit field mask " + Hex(m) + " is not contiguous");
    }
  } else if (info.bitsPerPixel == 16) {
    info.redMask = 0x7C00, info.greenMask = 0x03E0, info.blueMask = 0x001F;
  } else if (info.bitsPerPixel == 32) {
    info.redMask = 0xFF0000, info.greenMask = 0xFF00, info.blueMask = 0xFF;
  }

  // Palette: the entries the header names (all 2^bits when it names none), up to the
  // pixel data. A pixel offset inside the headers (some writers leave it 0) means the
  // pixels follow the palette.
  std::int64_t pixelOffset = U32(h + 10);
  info.paletteOffset = headersEnd;
  if (info.bitsPerPixel <= 8) {
    const std::int64_t full = std::int64_t{1} << info.bitsPerPixel;
    // A count above 2^bits is cut, as no index could reach the surplus: 1000 colours at 8 bits
    // become 256.
    std::int64_t entries = colorsUsed != 0 ? std::min<std::int64_t>(colorsUsed, full) : full;
    const std::int64_t paletteEnd = headersEnd + entries * info.paletteEntryBytes;
    if (pixelOffset < headersEnd) {
      pixelOffset = paletteEnd;
    } else if (pixelOffset < paletteEnd) {
      // Pixels that start early shorten the palette: with headers ending at 54 and pixels at 454,
      // 400 bytes hold 100 four-byte entries. An offset past the palette's end is kept, and the
      // gap is skipped.
      entries = (pixelOffset - headersEnd) / info.paletteEntryBytes;
    }
    if (headersEnd + entries * info.paletteEntryBytes > fileSize) {
      Fail(DecodeFailure::Unreadable, "palette cut short");
    }
    info.paletteEntries = static_cast<int>(entries);
  } else if (pixelOffset < headersEnd) {
    pixelOffset = headersEnd;
  }
  info.pixelOffset = pixelOffset;

  // Every pixel row inside the file; an RLE stream at least starts in it.
  const std::int64_t required =
      info.IsRle() ? pixelOffset + 2
                   : pixelOffset + info.Stride() * (info.height - 1) + info.RowBytes();
  // The last row counts without padding: 3 x 2 pixels at 24 bits from offset 54 need 54 + 12 + 9 =
  // 75 bytes. An RLE stream has no length known in advance, so just its first pair of bytes is
  // required here.
  if (required > fileSize) {
    Fail(DecodeFailure::Unreadable, "pixel data cut short (" + std::to_string(fileSize) + " of " +
                                        std::to_string(required) + " bytes)");
  }
  return info;
}

}  // namespace image
