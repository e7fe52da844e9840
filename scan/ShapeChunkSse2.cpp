// The SSE2 kernel of the scan, for x86-64 processors without AVX2: eight pixels at a
// time become a shape mask, and the mask picks the records to store from a table (no
// branch per pixel or per run).
#include "scan/ShapeChunk.h"

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "scan/CompressTable.h"

namespace scan::detail {
namespace {

// Bit i set when p[i] is white, for 4 pixels.
inline unsigned White4(const std::uint32_t* p) {
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(v, colour), colour))));
}

// Shape mask of 8 pixels: bit i set when p[i] is not white.
inline unsigned Mask8(const std::uint32_t* p) { return ~(White4(p) | White4(p + 4) << 4) & 0xFFu; }

inline unsigned MaskTail(const std::uint32_t* p, std::int32_t n) {
  unsigned m = 0;
  for (std::int32_t i = 0; i < n; ++i) m |= static_cast<unsigned>((p[i] & 0x00FFFFFF) != 0x00FFFFFF) << i;
  return m;
}

// Stores the (x, y) records of the set bits of m (x = base + bit) at out[0..8).
inline void StorePixels8(PixelRec* out, unsigned m, std::int32_t base, std::int32_t y) {
  const __m128i b = _mm_set1_epi32(base);
  const __m128i ys = _mm_set1_epi32(y);
  const __m128i xs0 = _mm_add_epi32(b, _mm_load_si128(reinterpret_cast<const __m128i*>(kCompress.index[m])));
  const __m128i xs1 = _mm_add_epi32(b, _mm_load_si128(reinterpret_cast<const __m128i*>(kCompress.index[m] + 4)));
  auto* o = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(o, _mm_unpacklo_epi32(xs0, ys));      // x0 y0 x1 y1
  _mm_storeu_si128(o + 1, _mm_unpackhi_epi32(xs0, ys));  // x2 y2 x3 y3
  _mm_storeu_si128(o + 2, _mm_unpacklo_epi32(xs1, ys));
  _mm_storeu_si128(o + 3, _mm_unpackhi_epi32(xs1, ys));
}

// Stores base + bit for the set bits of m at out[0..8).
inline void StoreColumns8(std::int32_t* out, unsigned m, std::int32_t base) {
  const __m128i b = _mm_set1_epi32(base);
  auto* o = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(o, _mm_add_epi32(b, _mm_load_si128(reinterpret_cast<const __m128i*>(kCompress.index[m]))));
  _mm_storeu_si128(o + 1, _mm_add_epi32(b, _mm_load_si128(reinterpret_cast<const __m128i*>(kCompress.index[m] + 4))));
}

}  // namespace

void ChunkSse2(const std::uint32_t* row, std::int32_t x0, std::int32_t x1, std::int32_t y, bool& open,
               ScanLists& l) {
  const std::int32_t n = x1 - x0;
  const std::int32_t groups = (n + 7) / 8;
  std::uint8_t masks[kChunk / 8 + 8] = {};
  std::int32_t count = l.PixelCount;
  for (std::int32_t g = 0; g < groups; ++g) {
    const std::int32_t base = x0 + 8 * g;
    const unsigned m = base + 8 <= x1 ? Mask8(row + base) : MaskTail(row + base, x1 - base);
    masks[g] = static_cast<std::uint8_t>(m);
    StorePixels8(l.Pixels + count + 1, m, base, y);
    count += kCompress.count[m];
  }
  l.PixelCount = count;
  const std::int32_t lastBit = n - 1;
  const bool lastShape = (masks[lastBit / 8] >> (lastBit % 8)) & 1;
  if (!l.Runs) {
    open = lastShape;
    return;
  }

  // Starts and ends of runs, as columns; an end is the first white pixel behind a run.
  std::int32_t starts[kChunk / 2 + 16];
  std::int32_t ends[kChunk / 2 + 16];
  std::int32_t ns = 0, ne = 0;
  const std::int32_t words = (groups + 7) / 8;
  std::uint64_t carry = open ? 1 : 0;
  for (std::int32_t w = 0; w < words; ++w) {
    std::uint64_t bits;
    std::memcpy(&bits, masks + 8 * w, 8);
    const std::uint64_t before = (bits << 1) | carry;  // bit i: pixel i - 1 is shape
    carry = bits >> 63;
    const std::int32_t valid = std::min<std::int32_t>(64, n - 64 * w);
    const std::uint64_t inside = valid == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << valid) - 1;
    const std::uint64_t s = bits & ~before;
    const std::uint64_t e = ~bits & before & inside;
    if ((s | e) == 0) continue;
    const std::int32_t base = x0 + 64 * w;
    for (int b = 0; b < 8; ++b) {
      const unsigned sb = static_cast<unsigned>(s >> (8 * b)) & 0xFF;
      const unsigned eb = static_cast<unsigned>(e >> (8 * b)) & 0xFF;
      StoreColumns8(starts + ns, sb, base + 8 * b);
      ns += kCompress.count[sb];
      StoreColumns8(ends + ne, eb, base + 8 * b);
      ne += kCompress.count[eb];
    }
  }
  // Starts and ends alternate: an open run ends first, then start k meets the next end.
  std::int32_t ei = 0;
  if (open && ne > 0) {
    l.Runs[++l.RunCount] = rgnfile::RunRec{l.openX, y, ends[0] - l.openX};
    ei = 1;
  }
  const std::int32_t paired = std::min(ns, ne - ei);
  rgnfile::RunRec* out = l.Runs + l.RunCount + 1;
  for (std::int32_t k = 0; k < paired; ++k) {
    int* slot = reinterpret_cast<int*>(out + k);
    _mm_stream_si32(slot, starts[k]);
    _mm_stream_si32(slot + 1, y);
    _mm_stream_si32(slot + 2, ends[ei + k] - starts[k]);
  }
  l.RunCount += paired;
  if (ns > paired) l.openX = starts[ns - 1];
  open = lastShape;
}

}  // namespace scan::detail

#else

namespace scan::detail {
void ChunkSse2(const std::uint32_t*, std::int32_t, std::int32_t, std::int32_t, bool&, ScanLists&) {}
}  // namespace scan::detail

#endif
