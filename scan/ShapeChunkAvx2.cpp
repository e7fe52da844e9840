// The AVX2 kernel of the scan: eight pixels at a time become a shape mask, and the
// mask picks the records to store from a table (no branch per pixel or per run).
#include "scan/ShapeChunk.h"

#include "scan/CompressTable.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace scan::detail {
namespace {

#define RGN_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

// Shape mask of 8 pixels: bit i set when p[i] is not white.
RGN_AVX2 inline unsigned Mask8(const std::uint32_t* p) {
  const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i white = _mm256_cmpeq_epi32(_mm256_and_si256(v, colour), colour);
  return ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(white))) & 0xFFu;
}

RGN_AVX2 inline unsigned MaskTail(const std::uint32_t* p, std::int32_t n) {
  unsigned m = 0;
  for (std::int32_t i = 0; i < n; ++i)
    m |= static_cast<unsigned>((p[i] & 0x00FFFFFF) != 0x00FFFFFF) << i;
  return m;
}

// Stores the (x, y) records of the set bits of m (x = base + bit) at out[0..8).
RGN_AVX2 inline void StorePixels8(PixelRec* out, unsigned m, std::int32_t base, std::int32_t y) {
  const __m256i idx = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompress.index[m]));
  const __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(base), idx);
  const __m256i ys = _mm256_set1_epi32(y);
  const __m256i lo = _mm256_unpacklo_epi32(xs, ys);  // x0 y0 x1 y1 | x4 y4 x5 y5
  const __m256i hi = _mm256_unpackhi_epi32(xs, ys);  // x2 y2 x3 y3 | x6 y6 x7 y7
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(lo, hi, 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4), _mm256_permute2x128_si256(lo, hi, 0x31));
}

// Number of set bits of an 8-bit mask.
RGN_AVX2 inline unsigned Count8(unsigned m) { return static_cast<unsigned>(_mm_popcnt_u32(m)); }

// Stores base + bit for the set bits of m at out[0..8).
RGN_AVX2 inline void StoreColumns8(std::int32_t* out, unsigned m, std::int32_t base) {
  const __m256i idx = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompress.index[m]));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      _mm256_add_epi32(_mm256_set1_epi32(base), idx));
}

}  // namespace

bool CpuHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                          __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
  return has;
}

RGN_AVX2 void ChunkAvx2(const std::uint32_t* row, std::int32_t x0, std::int32_t x1, std::int32_t y,
                        bool& open, ScanLists& l) {
#include "scan/ShapeChunkBody.inc"
}

}  // namespace scan::detail

#else

namespace scan::detail {
bool CpuHasAvx2() { return false; }
void ChunkAvx2(const std::uint32_t*, std::int32_t, std::int32_t, std::int32_t, bool&, ScanLists&) {}
}  // namespace scan::detail

#endif
