#include "platform/image/BmpRle.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "platform/image/ImageError.h"

namespace image {
namespace {

// Bytes of the stream from the source, a block at a time, up to the end of the file.
class StreamReader {
 public:
  StreamReader(ByteSource& source, std::int64_t from)
      : source_(source), next_(from), block_(new std::uint8_t[kBlock]) {}
  // False at the end of the file.
  bool Next(std::uint8_t& byte) {
    if (at_ == len_ && !Refill()) return false;
    byte = block_[at_++];
    return true;
  }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  bool Refill() {
    if (next_ >= source_.Size()) return false;
    len_ = source_.ReadAt(next_, block_.get(), kBlock);
    next_ += static_cast<std::int64_t>(len_);
    at_ = 0;
    return len_ > 0;
  }
  ByteSource& source_;
  std::int64_t next_;
  std::unique_ptr<std::uint8_t[]> block_;
  std::size_t at_ = 0, len_ = 0;
};

[[noreturn]] void CutShort() {
  throw DecodeError(DecodeFailure::Unreadable, "compressed pixel data cut short");
}

}  // namespace

void DecodeBmpRle(ByteSource& source, const BmpInfo& info, const Palette& palette, Bitmap& out) {
  const std::int32_t width = info.width;
  const std::int32_t height = info.height;
  const bool rle4 = info.compression == BmpCompression::Rle4;
  std::fill(out.pixels.get(),
            out.pixels.get() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
            palette[0]);

  StreamReader in(source, info.pixelOffset);
  std::int64_t x = 0, y = 0;  // y counts stored rows
  std::uint32_t* row = nullptr;
  auto rowAt = [&](std::int64_t stored) {
    const std::int64_t top = info.topDown ? stored : height - 1 - stored;
    return out.pixels.get() + static_cast<std::size_t>(top) * static_cast<std::size_t>(width);
  };
  row = rowAt(0);
  // Puts pixel `index` at x in the current row, unless it lies past the right edge.
  auto put = [&](unsigned index) {
    if (x < width) row[x] = palette[index];
    ++x;
  };

  while (y < height) {
    std::uint8_t count, value;
    if (!in.Next(count) || !in.Next(value)) CutShort();
    if (count > 0) {
      if (rle4) {
        for (unsigned i = 0; i < count; ++i) put(i % 2 == 0 ? value >> 4 : value & 0xF);
      } else {
        if (x < width)
          std::fill(row + x, row + std::min<std::int64_t>(width, x + count), palette[value]);
        x += count;
      }
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        if (++y < height) row = rowAt(y);
        break;
      case 1:  // end of bitmap
        return;
      case 2: {  // delta
        std::uint8_t dx, dy;
        if (!in.Next(dx) || !in.Next(dy)) CutShort();
        x += dx;
        y += dy;
        if (y < height) row = rowAt(y);
        break;
      }
      default: {  // absolute run of `value` pixels
        const unsigned bytes = rle4 ? (value + 1u) / 2 : value;
        std::uint8_t b = 0;
        for (unsigned i = 0; i < value; ++i) {
          if (rle4) {
            if (i % 2 == 0 && !in.Next(b)) CutShort();
            put(i % 2 == 0 ? b >> 4 : b & 0xF);
          } else {
            if (!in.Next(b)) CutShort();
            put(b);
          }
        }
        if (bytes % 2 == 1 && !in.Next(b)) CutShort();
        break;
      }
    }
  }
}

}  // namespace image
