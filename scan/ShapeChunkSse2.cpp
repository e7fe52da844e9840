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
  return static_cast<unsigned>(
      _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(v, colour), colour))));
}

// Shape mask of 8 pixels: bit i set when p[i] is not white.
inline unsigned Mask8(const std::uint32_t* p) { return ~(White4(p) | White4(p + 4) << 4) & 0xFFu; }

inline unsigned MaskTail(const std::uint32_t* p, std::int32_t n) {
  unsigned m = 0;
  for (std::int32_t i = 0; i < n; ++i)
    m |= static_cast<unsigned>((p[i] & 0x00FFFFFF) != 0x00FFFFFF) << i;
  return m;
}

// Stores the (x, y) records of the set bits of m (x = base + bit) at out[0..8).
inline void StorePixels8(PixelRec* out, unsigned m, std::int32_t base, std::int32_t y) {
  const __m128i b = _mm_set1_epi32(base);
  const __m128i ys = _mm_set1_epi32(y);
  const __m128i xs0 =
      _mm_add_epi32(b, _mm_load_si128(reinterpret_cast<const __m128i*>(kCompress.index[m])));
  const __m128i xs1 =
      _mm_add_epi32(b, _mm_load_si128(reinterpret_cast<const __m128i*>(kCompress.index[m] + 4)));
  auto* o = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(o, _mm_unpacklo_epi32(xs0, ys));      // x0 y0 x1 y1
  _mm_storeu_si128(o + 1, _mm_unpackhi_epi32(xs0, ys));  // x2 y2 x3 y3
  _mm_storeu_si128(o + 2, _mm_unpacklo_epi32(xs1, ys));
  _mm_storeu_si128(o + 3, _mm_unpackhi_epi32(xs1, ys));
}

// Number of set bits of an 8-bit mask (SSE2 has no popcount instruction).
inline unsigned Count8(unsigned m) { return kCompress.count[m]; }

// Stores base + bit for the set bits of m at out[0..8).
inline void StoreColumns8(std::int32_t* out, unsigned m, std::int32_t base) {
  const __m128i b = _mm_set1_epi32(base);
  auto* o = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(
      o, _mm_add_epi32(b, _mm_load_si128(reinterpret_cast<const __m128i*>(kCompress.index[m]))));
  _mm_storeu_si128(
      o + 1,
      _mm_add_epi32(b, _mm_load_si128(reinterpret_cast<const __m128i*>(kCompress.index[m] + 4))));
}

}  // namespace

void ChunkSse2(const std::uint32_t* row, std::int32_t x0, std::int32_t x1, std::int32_t y,
               bool& open, ScanLists& l) {
#include "scan/ShapeChunkBody.inc"
}

}  // namespace scan::detail

#else

namespace scan::detail {
void ChunkSse2(const std::uint32_t*, std::int32_t, std::int32_t, std::int32_t, bool&, ScanLists&) {}
}  // namespace scan::detail

#endif
