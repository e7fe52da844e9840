#include "platform/image/BmpRows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "platform/image/BmpRowsVbmi.h"
#include "platform/image/Channel.h"
#include "platform/image/ImageError.h"

namespace image {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;  // stays in cache between read and convert

std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);  // the file is little-endian, as are our targets
  return v;
}

void Indexed(const std::uint8_t* row, std::uint32_t* out, std::int32_t width, int bits,
             const Palette& palette) {
  if (bits == 8) {
    // Four indices a load: the stores cannot then force a reload of each index byte.
    const std::uint32_t* table = palette.data();
    std::int32_t x = 0;
    for (; x + 4 <= width; x += 4) {
      const std::uint32_t four = Load32(row + x);
      const std::uint32_t a = table[four & 0xFF], b = table[(four >> 8) & 0xFF],
                          c = table[(four >> 16) & 0xFF], d = table[four >> 24];
      out[x] = a, out[x + 1] = b, out[x + 2] = c, out[x + 3] = d;
    }
    for (; x < width; ++x) out[x] = table[row[x]];
    return;
  }
  const int perByte = 8 / bits;
  const unsigned mask = (1u << bits) - 1;
  for (std::int32_t x = 0; x < width; ++x) {
    const int shift = 8 - bits * (x % perByte + 1);  // the first pixel in the high bits
    out[x] = palette[(unsigned{row[x / perByte]} >> shift) & mask];
  }
}

// B G R bytes to 0xFFRRGGBB: four pixels from three words where the row has them.
void Bgr24(const std::uint8_t* row, std::uint32_t* out, std::int32_t width) {
  std::int32_t x = 0;
  for (; x + 4 <= width; x += 4, row += 12) {
    const std::uint32_t w0 = Load32(row), w1 = Load32(row + 4), w2 = Load32(row + 8);
    out[x] = 0xFF000000u | (w0 & 0xFFFFFFu);
    out[x + 1] = 0xFF000000u | (w0 >> 24) | ((w1 & 0xFFFFu) << 8);
    out[x + 2] = 0xFF000000u | (w1 >> 16) | ((w2 & 0xFFu) << 16);
    out[x + 3] = 0xFF000000u | (w2 >> 8);
  }
  for (; x < width; ++x, row += 3) {
    out[x] = 0xFF000000u | (std::uint32_t{row[2]} << 16) | (std::uint32_t{row[1]} << 8) | row[0];
  }
}

struct Channels {
  Channel red, green, blue;
  std::uint32_t operator()(std::uint32_t v) const {
    return 0xFF000000u | (red(v) << 16) | (green(v) << 8) | blue(v);
  }
};

void Packed16(const std::uint8_t* row, std::uint32_t* out, std::int32_t width, const Channels& c) {
  for (std::int32_t x = 0; x < width; ++x, row += 2)
    out[x] = c(std::uint32_t{row[0]} | (std::uint32_t{row[1]} << 8));
}

void Packed32(const std::uint8_t* row, std::uint32_t* out, std::int32_t width, const Channels& c) {
  for (std::int32_t x = 0; x < width; ++x, row += 4) out[x] = c(Load32(row));
}

// 32 bits with the usual masks (B G R x in memory): the layout we keep, alpha forced.
void Bgrx32(const std::uint8_t* row, std::uint32_t* out, std::int32_t width) {
  for (std::int32_t x = 0; x < width; ++x, row += 4) out[x] = 0xFF000000u | Load32(row);
}

}  // namespace

void DecodeBmpRows(ByteSource& source, const BmpInfo& info, const Palette& palette, Bitmap& out) {
  const std::int64_t stride = info.Stride();
  const std::int64_t rowBytes = info.RowBytes();
  const std::int32_t width = info.width;
  const std::int32_t height = info.height;
  const int bits = info.bitsPerPixel;
  const bool usual32 = bits == 32 && info.redMask == 0xFF0000u && info.greenMask == 0xFF00u &&
                       info.blueMask == 0xFFu;
  Channels channels;
  if (bits == 16 || (bits == 32 && !usual32)) {
    channels = {Channel(info.redMask), Channel(info.greenMask), Channel(info.blueMask)};
  }

  // Vector forms where the processor has them (they leave the row's tail to the loops).
  const bool vbmi = (bits == 8 || bits == 24) && vbmi::Available();
  const vbmi::Planes planes = vbmi && bits == 8 ? vbmi::PlanesOf(palette) : vbmi::Planes{};

  // Rows per block; a block holds at least one row (at most 64 KiB + padding wide).
  const std::int64_t rowsPerBlock =
      std::max<std::int64_t>(1, static_cast<std::int64_t>(kBlockBytes) / stride);
  const std::size_t blockBytes = static_cast<std::size_t>(rowsPerBlock * stride);
  std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[blockBytes]);

  for (std::int32_t first = 0; first < height;) {
    const std::int32_t rows =
        static_cast<std::int32_t>(std::min<std::int64_t>(rowsPerBlock, height - first));
    // The last row of the file may lack its padding.
    const std::size_t want = static_cast<std::size_t>((rows - 1) * stride + rowBytes);
    const std::int64_t at = info.pixelOffset + first * stride;
    if (source.ReadAt(at, block.get(), want) != want) {
      throw DecodeError(DecodeFailure::Unreadable, "pixel data cut short");
    }
    for (std::int32_t i = 0; i < rows; ++i) {
      const std::int32_t stored = first + i;
      const std::int32_t y = info.topDown ? stored : height - 1 - stored;
      const std::uint8_t* row = block.get() + static_cast<std::size_t>(i * stride);
      std::uint32_t* dst =
          out.pixels.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      switch (bits) {
        case 8: {
          const std::int32_t done = vbmi ? vbmi::Indexed8(row, dst, width, planes) : 0;
          Indexed(row + done, dst + done, width - done, bits, palette);
          break;
        }
        case 1:
        case 4: Indexed(row, dst, width, bits, palette); break;
        case 16: Packed16(row, dst, width, channels); break;
        case 24: {
          const std::int32_t done = vbmi ? vbmi::Bgr24(row, dst, width) : 0;
          Bgr24(row + 3 * static_cast<std::ptrdiff_t>(done), dst + done, width - done);
          break;
        }
        default: usual32 ? Bgrx32(row, dst, width) : Packed32(row, dst, width, channels); break;
      }
    }
    first += rows;
  }
}

}  // namespace image
