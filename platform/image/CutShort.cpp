#include "platform/image/CutShort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace image {
namespace {

constexpr std::size_t kWindow = 64 * 1024;

// A source read byte by byte through a window of it.
class Bytes {
 public:
  explicit Bytes(ByteSource& source) : source_(source), window_(kWindow) {}

  std::int64_t Size() const { return source_.Size(); }

  // The byte at `pos`, or -1 past the end.
  int At(std::int64_t pos) {
    if (pos < 0 || pos >= source_.Size()) return -1;
    if (pos < start_ || pos >= start_ + static_cast<std::int64_t>(count_)) {
      start_ = pos;
      count_ = source_.ReadAt(pos, window_.data(), window_.size());
      if (count_ == 0) return -1;
    }
    return window_[static_cast<std::size_t>(pos - start_)];
  }

 private:
  ByteSource& source_;
  std::vector<std::uint8_t> window_;
  std::int64_t start_ = 0;
  std::size_t count_ = 0;
};

// Whether the end marker FF D9 lies in [from, size). The entropy-coded data stuffs each
// data byte 0xFF with a 0x00, so after a scan the pair is the end marker. Searched from
// the end of the file, where a whole file has it.
bool HasJpegEnd(ByteSource& source, std::int64_t from) {
  std::vector<std::uint8_t> buffer(kWindow);
  std::int64_t end = source.Size();
  while (end - from >= 2) {
    const std::int64_t start = std::max(from, end - static_cast<std::int64_t>(buffer.size()));
    const auto n = static_cast<std::size_t>(end - start);
    if (source.ReadAt(start, buffer.data(), n) != n) return false;
    for (std::size_t i = n - 1; i > 0; --i)
      if (buffer[i - 1] == 0xFF && buffer[i] == 0xD9) return true;
    end = start + 1;  // the chunk's first byte may pair with the one before it
  }
  return false;
}

// Walks the marker segments up to the first scan, then looks for the end marker.
bool JpegCut(ByteSource& source, Bytes& b) {
  std::int64_t pos = 2;
  for (;;) {
    const int lead = b.At(pos);
    if (lead != 0xFF) return lead < 0;  // bytes that start no marker: the reader's matter
    int marker = b.At(pos + 1);
    while (marker == 0xFF) marker = b.At(++pos + 1);  // fill bytes before a marker
    if (marker < 0) return true;
    if (marker == 0xD9) return false;  // ends before any scan: nothing to fill in
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      pos += 2;  // markers without a length
      continue;
    }
    const int high = b.At(pos + 2), low = b.At(pos + 3);
    if (low < 0) return true;
    const std::int64_t length = (high << 8) | low;
    if (length < 2) return false;
    pos += 2 + length;
    if (marker == 0xDA) return !HasJpegEnd(source, pos);
  }
}

// The position after a chain of sub-blocks (each a length byte and that many bytes,
// ended by a length of 0), or -1 when the file ends inside a block. A file that ends
// between blocks, or with one lone byte there (a trailer where a writer left out the
// 0), lacks nothing of the data.
std::int64_t SkipSubBlocks(Bytes& b, std::int64_t pos) {
  for (;;) {
    const int n = b.At(pos);
    if (n < 0) return pos == b.Size() ? pos : -1;
    if (n == 0 || pos + 1 == b.Size()) return pos + 1;
    pos += 1 + n;
  }
}

// Walks the blocks up to the end of the first image, the one the reader shows.
bool GifCut(Bytes& b) {
  const int screenFlags = b.At(10);
  if (b.At(12) < 0) return true;
  std::int64_t pos = 13;
  if (screenFlags & 0x80) pos += std::int64_t{3} << ((screenFlags & 7) + 1);
  for (;;) {
    const int block = b.At(pos);
    if (block < 0) return true;
    if (block == 0x21) {  // an extension: its label, then sub-blocks
      pos = SkipSubBlocks(b, pos + 2);
      if (pos < 0) return true;
    } else if (block == 0x2C) {  // an image: descriptor, colour table, code size, data
      const int imageFlags = b.At(pos + 9);
      if (imageFlags < 0) return true;
      pos += 10;
      if (imageFlags & 0x80) pos += std::int64_t{3} << ((imageFlags & 7) + 1);
      if (b.At(pos) < 0) return true;
      return SkipSubBlocks(b, pos + 1) < 0;
    } else {
      return false;  // the trailer before any image, or no block: the reader's matter
    }
  }
}

}  // namespace

bool EndsBeforeItsPicture(ByteSource& source) {
  Bytes b(source);
  if (b.At(0) == 0xFF && b.At(1) == 0xD8 && b.At(2) == 0xFF) return JpegCut(source, b);
  char head[6];
  for (int i = 0; i < 6; ++i) head[i] = static_cast<char>(b.At(i));
  if (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0) return GifCut(b);
  return false;
}

}  // namespace image
