/*
 * Builds complete BMP files in a byte vector, with content drawn from a small seeded generator or
 * given by the caller. Both makers follow one order: Headers writes everything before the pixels,
 * AddRows or AddRle appends the pixel data, and Finish patches the sizes that are known only then.
 * The Add functions grow the vector, while the Put functions overwrite bytes that must already
 * exist. All numbers are stored low byte first.
 */
#include "tests/platform/image/BmpWriter.h"

#include <algorithm>
#include <stdexcept>

namespace bmptest {
namespace {

// A linear congruential generator modulo 2^32, relying on unsigned wraparound. Next drops the low
// 8 bits, which repeat with short periods in such a generator, so it yields 24 bits.
struct Random {
  std::uint32_t state;
  std::uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  // n must be positive, since 0 would divide by zero.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

void Add16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Add32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// File header, info header (and masks after a 40-byte one), palette; the pixel offset
// and file size are filled in by Finish.
Bytes Headers(const Layout& l, int width, int height, int paletteEntries) {
  Bytes b = {'B', 'M'};
  Add32(b, 0);
  Add32(b, 0);
  Add32(b, 0);
  Add32(b, static_cast<std::uint32_t>(l.header));
  // The core header has only 16-bit sizes and depth, so topDown, compression, masks and colorsUsed
  // leave no trace in it.
  if (l.header == 12) {
    Add16(b, static_cast<std::uint16_t>(width));
    Add16(b, static_cast<std::uint16_t>(height));
    Add16(b, 1);
    Add16(b, static_cast<std::uint16_t>(l.bpp));
  } else {
    Add32(b, static_cast<std::uint32_t>(width));
    // A negative height marks rows stored top first.
    Add32(b, static_cast<std::uint32_t>(l.topDown ? -height : height));
    Add16(b, 1);
    Add16(b, static_cast<std::uint16_t>(l.bpp));
    // rest is 30 here. The zero fill must come before the Put32 calls, and each guard checks that
    // the header is long enough to hold its field: a 16-byte header ends at 30 and gets none.
    const std::size_t rest = b.size();
    b.resize(14 + static_cast<std::size_t>(l.header), 0);
    if (l.header >= 20) Put32(b, rest, l.compression);
    if (l.header >= 36) Put32(b, rest + 16, static_cast<std::uint32_t>(l.colorsUsed));
    if (l.header >= 52) {
      for (int i = 0; i < 3; ++i) Put32(b, 54 + 4 * static_cast<std::size_t>(i), l.masks[i]);
    }
    if (l.header >= 56) Put32(b, 66, l.masks[3]);
    if (l.header >= 108) Put32(b, 70, 0x73524742);  // 'sRGB'
    if (l.header >= 124) Put32(b, 122, 4);          // intent: images
    // Only the 40-byte header has its masks behind it; they push the palette and pixels back, to
    // offset 66 with three masks and no palette.
    if (l.header == 40 && (l.compression == 3 || l.compression == 6)) {
      for (int i = 0; i < (l.compression == 6 ? 4 : 3); ++i) Add32(b, l.masks[i]);
    }
  }
  // The palette has its own fixed seed, so the seed given to MakeBmp changes the pixels but not
  // the colors.
  Random r{0x5EED};
  for (int i = 0; i < paletteEntries; ++i) {
    b.push_back(static_cast<std::uint8_t>(r.Next()));
    b.push_back(static_cast<std::uint8_t>(r.Next()));
    b.push_back(static_cast<std::uint8_t>(r.Next()));
    // Core palettes use 3 bytes an entry, the others 4.
    if (l.header != 12) b.push_back(0);
  }
  Put32(b, 10, static_cast<std::uint32_t>(b.size()));
  return b;
}

void Finish(Bytes& b, const Layout& l, std::size_t pixelStart) {
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  // The image size field ends at byte 38, so the header needs at least 24 bytes.
  if (l.header >= 24) Put32(b, 34, static_cast<std::uint32_t>(b.size() - pixelStart));
}

// Stored rows of packed values (1..32 bits each), padded to 4 bytes.
void AddRows(Bytes& b, int width, int height, int bpp, const std::vector<std::uint32_t>& stored) {
  // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, 103 / 32 = 3
  // words, 12 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
  for (int y = 0; y < height; ++y) {
    Bytes row(stride, 0);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = stored[static_cast<std::size_t>(y) * width + x];
      if (bpp < 8) {
        const int perByte = 8 / bpp;
        // The leftmost pixel takes the highest bits: at 4 bpp, x = 0 shifts by 4 and x = 1 by 0. A
        // value of more than bpp bits would spill into its neighbours.
        row[x / perByte] |= static_cast<std::uint8_t>(v << (8 - bpp * (x % perByte + 1)));
      } else {
        for (int i = 0; i < bpp / 8; ++i)
          row[x * (bpp / 8) + i] = static_cast<std::uint8_t>(v >> (8 * i));
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
}

// An RLE stream of random operations that stays inside the picture.
void AddRle(Bytes& b, int width, int height, bool rle4, int colors, Random& r) {
  auto index = [&] { return static_cast<std::uint8_t>(r.Below(colors)); };
  int x = 0, y = 0;
  while (y < height) {
    if (x >= width) {
      b.insert(b.end(), {0, 0});  // end of line
      ++y;
      x = 0;
      continue;
    }
    // An operation that does not fit falls through to the next branch: an absolute run with under
    // 3 pixels of room becomes a delta, or in the last row an end of line.
    const int op = r.Below(12);
    const int room = width - x;
    if (op < 5) {  // encoded run; RLE4 alternates two indices
      const int n = 1 + r.Below(std::min(room, 9));
      const std::uint8_t v = rle4 ? static_cast<std::uint8_t>(index() << 4 | index()) : index();
      b.insert(b.end(), {static_cast<std::uint8_t>(n), v});
      x += n;
    } else if (op < 9 && room >= 3) {  // absolute run
      // Counts 0 to 2 after a zero byte are escape codes, so a run has at least 3 pixels; with
      // room for 5, n is 3 to 5.
      const int n = 3 + r.Below(std::min(room, 10) - 2);
      b.insert(b.end(), {0, static_cast<std::uint8_t>(n)});
      const int bytes = rle4 ? (n + 1) / 2 : n;
      for (int i = 0; i < bytes; ++i) {
        b.push_back(rle4 ? static_cast<std::uint8_t>(index() << 4 | (2 * i + 1 < n ? index() : 0))
                         : index());
      }
      // Absolute runs are padded to an even byte count: 5 RLE4 pixels take 3 bytes, the last with
      // a zero low half, plus one pad byte.
      if (bytes % 2 == 1) b.push_back(0);
      x += n;
    } else if (op < 11 && y + 1 < height) {  // delta: skipped pixels are never set
      // dx stays below room and dy is at most 1 with a row left, so the position remains inside
      // the picture.
      const int dx = r.Below(std::min(room, 4));
      const int dy = r.Below(2);
      b.insert(b.end(), {0, 2, static_cast<std::uint8_t>(dx), static_cast<std::uint8_t>(dy)});
      x += dx;
      y += dy;
    } else {  // early end of line
      b.insert(b.end(), {0, 0});
      ++y;
      x = 0;
    }
  }
  b.insert(b.end(), {0, 1});  // end of bitmap
}

}  // namespace

void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

Bytes MakeBmp(const Layout& l, int width, int height, std::uint32_t seed) {
  Random r{seed};
  const int full = l.bpp <= 8 ? 1 << l.bpp : 0;
  const int entries = l.bpp <= 8 ? (l.colorsUsed != 0 ? l.colorsUsed : full) : 0;
  Bytes b = Headers(l, width, height, entries);
  const std::size_t pixelStart = b.size();
  // With 4 bpp and colorsUsed 5, indices run from 0 to 4, or to 15 when they may pass the palette.
  const int colors = l.indicesBeyondPalette ? full : entries;
  if (l.compression == 1 || l.compression == 2) {
    AddRle(b, width, height, l.compression == 2, colors, r);
  } else {
    std::vector<std::uint32_t> stored(static_cast<std::size_t>(width) * height);
    for (auto& v : stored) {
      if (l.bpp <= 8) {
        v = static_cast<std::uint32_t>(r.Below(colors));
      } else {
        // Next gives only 24 bits, so a second draw shifted by 16 fills the upper ones.
        v = r.Next() ^ (r.Next() << 16);
        if (l.bpp == 16) v &= 0xFFFF;
        if (l.bpp == 24) v &= 0xFFFFFF;
      }
    }
    AddRows(b, width, height, l.bpp, stored);
  }
  Finish(b, l, pixelStart);
  return b;
}

Bytes MakePackedBmp(const Layout& l, int width, int height,
                    const std::vector<std::uint32_t>& values) {
  if (values.size() != static_cast<std::size_t>(width) * height)
    throw std::invalid_argument("values");
  Bytes b = Headers(l, width, height, 0);
  const std::size_t pixelStart = b.size();
  std::vector<std::uint32_t> stored(values.size());
  for (int y = 0; y < height; ++y) {
    // Without topDown the file's first row is the picture's last: with height 4, y = 0 takes row
    // 3.
    const int from = l.topDown ? y : height - 1 - y;
    std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(from) * width, width,
                stored.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  AddRows(b, width, height, l.bpp, stored);
  Finish(b, l, pixelStart);
  return b;
}

}  // namespace bmptest
