#include "scan/PixelScan.h"

#include <algorithm>

#include "scan/ShapeChunk.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scan {
namespace {

using rgnfile::kTableLast;
using rgnfile::RunRec;

constexpr std::uint32_t kColourMask = 0x00FFFFFF;  // the alpha byte is not part of the colour
using detail::kChunk;
constexpr std::int32_t kWords = kChunk / 64;

// Stores a pixel record without reading its cache line first: the pixel table is
// written once per scan and far larger than the caches.
inline void StorePixel(PixelRec* slot, std::int32_t x, std::int32_t y) {
#if defined(__SSE2__) && defined(__x86_64__)
  const auto packed =
      static_cast<long long>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 32) |
                             static_cast<std::uint32_t>(x));
  _mm_stream_si64(reinterpret_cast<long long*>(slot), packed);
#else
  *slot = PixelRec{x, y};
#endif
}

inline void StoreFence() {
#if defined(__SSE2__) && defined(__x86_64__)
  _mm_sfence();
#endif
}

inline bool IsShape(std::uint32_t pixel) { return (pixel & kColourMask) != kColourMask; }

// Bit i set when pixel p[i] is shape, for 64 pixels (plain C++: the vector kernels
// have their own files).
// A colour plus one carries into bit 24 only when it is white, so the white bit needs
// no compare, and eight pixels at a time go into a byte of independent work.
inline std::uint64_t ShapeBits64(const std::uint32_t* p) {
  const auto white = [](std::uint32_t pixel) { return ((pixel & kColourMask) + 1) >> 24; };
  std::uint64_t whites = 0;
  for (int g = 0; g < 8; ++g) {
    const std::uint32_t* q = p + 8 * g;
    const std::uint32_t byte = white(q[0]) | white(q[1]) << 1 | white(q[2]) << 2 |
                               white(q[3]) << 3 | white(q[4]) << 4 | white(q[5]) << 5 |
                               white(q[6]) << 6 | white(q[7]) << 7;
    whites |= static_cast<std::uint64_t>(byte) << (8 * g);
  }
  return ~whites;
}

// Shape bits of the n (<= kChunk) pixels p[0..n), 64 to a word.
void ShapeBits(const std::uint32_t* p, std::int32_t n, std::uint64_t* words) {
  const std::int32_t full = n / 64;
  for (std::int32_t w = 0; w < full; ++w) words[w] = ShapeBits64(p + 64 * w);
  if (const std::int32_t rest = n % 64) {
    std::uint64_t bits = 0;
    for (std::int32_t i = 0; i < rest; ++i)
      bits |= static_cast<std::uint64_t>(IsShape(p[64 * full + i])) << i;
    words[full] = bits;
  }
}

// Stores a run record the same way; runs are written once, when their end is known.
inline void StoreRun(RunRec* slot, std::int32_t x, std::int32_t y, std::int32_t width) {
#if defined(__SSE2__)
  int* p = reinterpret_cast<int*>(slot);
  _mm_stream_si32(p, x);
  _mm_stream_si32(p + 1, y);
  _mm_stream_si32(p + 2, width);
#else
  *slot = RunRec{x, y, width};
#endif
}

using detail::ScanLists;
using Lists = ScanLists;

template <bool kRuns>
inline void CloseRun(Lists& l, std::int32_t endX, std::int32_t y) {
  if constexpr (kRuns) StoreRun(&l.Runs[++l.RunCount], l.openX, y, endX - l.openX);
}

// One chunk of a row that may reach the table's end: pixel by pixel, every store checked.
template <bool kRuns>
bool ChunkChecked(const std::uint32_t* row, std::int32_t x0, std::int32_t x1, std::int32_t y,
                  bool& open, Lists& l) {
  for (std::int32_t x = x0; x < x1; ++x) {
    const bool shape = IsShape(row[x]);
    if (shape) {
      if (l.PixelCount == kTableLast) {
        if (open) CloseRun<kRuns>(l, x, y);
        open = false;
        return false;
      }
      StorePixel(&l.Pixels[++l.PixelCount], x, y);
      if (!open) l.openX = x;
    } else if (open) {
      CloseRun<kRuns>(l, x, y);
    }
    open = shape;
  }
  return true;
}

// One chunk that fits into the table: the shape bits of 64 pixels at a time, then one
// store per shape pixel and per run (no branch per pixel).
template <bool kRuns>
void ChunkFast(const std::uint32_t* row, std::int32_t x0, std::int32_t x1, std::int32_t y,
               bool& open, Lists& l) {
  std::uint64_t words[kWords];
  ShapeBits(row + x0, x1 - x0, words);
  const std::int32_t nWords = (x1 - x0 + 63) / 64;
  std::int32_t count = l.PixelCount;
  PixelRec* const pixels = l.Pixels;
  for (std::int32_t w = 0; w < nWords; ++w) {
    const std::uint64_t bits = words[w];
    const std::int32_t base = x0 + 64 * w;
    for (std::uint64_t b = bits; b; b &= b - 1)
      StorePixel(&pixels[++count], base + __builtin_ctzll(b), y);
    if constexpr (kRuns) {
      const std::uint64_t before = (bits << 1) | (open ? 1 : 0);  // bit i: pixel i - 1 is shape
      std::uint64_t starts = bits & ~before;
      // A white pixel behind shape ends a run; bits past the chunk's end are 0, so the
      // chunk's end is never taken for one.
      const std::int32_t valid = std::min<std::int32_t>(64, x1 - base);
      const std::uint64_t inside =
          valid == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << valid) - 1;
      std::uint64_t ends = ~bits & before & inside;
      // Starts and ends alternate: an open run ends first, then each start meets the
      // next end, and only the last start may stay open.
      if (open && ends) {
        CloseRun<kRuns>(l, base + __builtin_ctzll(ends), y);
        ends &= ends - 1;
        open = false;
      }
      for (; starts; starts &= starts - 1) {
        l.openX = base + __builtin_ctzll(starts);
        if (!ends) {
          open = true;
          break;
        }
        CloseRun<kRuns>(l, base + __builtin_ctzll(ends), y);
        ends &= ends - 1;
      }
    }
  }
  l.PixelCount = count;
  if constexpr (!kRuns) {
    const std::int32_t last = x1 - 1 - x0;
    open = (words[last / 64] >> (last % 64)) & 1;
  }
}

template <bool kRuns>
ScanStatus Scan(const PixelView& view, Lists& l) {
  const std::int32_t width = view.width;
  const detail::Kernel kernel = detail::ActiveKernel();
  for (std::int32_t y = 1; y < view.height; ++y) {
    const std::uint32_t* row = view.bits + y * view.stride;
    bool open = false;  // column 0 is never shape
    for (std::int32_t x0 = 1; x0 < width; x0 += kChunk) {
      const std::int32_t x1 = std::min(width, x0 + kChunk);
      // The kernels store up to 8 candidate slots past the last pixel: the chunk goes the
      // fast way only when those stay inside the table.
      if (std::int64_t{l.PixelCount} + (x1 - x0 + 7) / 8 * 8 <= kTableLast) {
        switch (kernel) {
          case detail::Kernel::Avx2: detail::ChunkAvx2(row, x0, x1, y, open, l); break;
          case detail::Kernel::Sse2: detail::ChunkSse2(row, x0, x1, y, open, l); break;
          case detail::Kernel::Portable: ChunkFast<kRuns>(row, x0, x1, y, open, l); break;
        }
      } else if (!ChunkChecked<kRuns>(row, x0, x1, y, open, l)) {
        StoreFence();
        return ScanStatus::TooManyPixels;
      }
    }
    if (open) CloseRun<kRuns>(l, width, y);
  }
  StoreFence();
  return ScanStatus::Ok;
}

}  // namespace

ScanStatus CollectShapePixels(const PixelView& view, PixelRec* Pixels, std::int32_t& PixelCount) {
  std::int32_t unusedCount = 0;
  Lists l{Pixels, PixelCount, nullptr, unusedCount};
  return Scan<false>(view, l);
}

ScanStatus ScanShape(const PixelView& view, PixelRec* Pixels, std::int32_t& PixelCount,
                     rgnfile::RunRec* Runs, std::int32_t& RunCount) {
  PixelCount = 0;
  RunCount = 0;
  Lists l{Pixels, PixelCount, Runs, RunCount};
  return Scan<true>(view, l);
}

void MergeRuns(const PixelRec* Pixels, std::int32_t PixelCount, rgnfile::RunRec* Runs,
               std::int32_t& RunCount) {
  switch (detail::ActiveKernel()) {
    case detail::Kernel::Avx2: detail::MergeRunsAvx2(Pixels, PixelCount, Runs, RunCount); return;
    case detail::Kernel::Sse2: detail::MergeRunsSse2(Pixels, PixelCount, Runs, RunCount); return;
    case detail::Kernel::Portable: break;
  }
  // The current run lives in registers and is stored at its slot after every pixel,
  // so a new run costs no branch (noise would mispredict half of them).
  std::int32_t count = RunCount;
  rgnfile::RunRec run = Runs[count];
  PixelRec prev = Pixels[0];
  for (std::int32_t i = 1; i <= PixelCount; ++i) {
    const PixelRec p = Pixels[i];
    const bool continues = !detail::StartsRun(prev, p);
    count += !continues;
    run.X = continues ? run.X : p.X;
    run.Y = continues ? run.Y : p.Y;
    run.Width = continues ? run.Width + 1 : 1;
    Runs[count] = run;
    prev = p;
  }
  RunCount = count;
}

}  // namespace scan
