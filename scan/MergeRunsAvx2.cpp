// The AVX2 kernel of the run merge: a pixel starts a run unless it lies right of its
// predecessor in the same row; the starts are found eight pixels at a time and each
// run is written once, with the distance to the next start as its width.
#include "scan/ShapeChunk.h"

#include "scan/CompressTable.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#include <algorithm>

namespace scan::detail {
namespace {

#define RGN_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

constexpr std::int32_t kBlock = 2048;  // pixels whose starts are listed at once

// Bit k set when pixel i + k starts a run, for k < 8.
RGN_AVX2 inline unsigned Starts8(const PixelRec* p) {
  const __m256i step = _mm256_set_epi32(0, 1, 0, 1, 0, 1, 0, 1);  // X + 1, Y + 0
  const __m256i prev0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 1));
  const __m256i cur0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i prev1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 3));
  const __m256i cur1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 4));
  const __m256i e0 = _mm256_cmpeq_epi32(_mm256_add_epi32(prev0, step), cur0);
  const __m256i e1 = _mm256_cmpeq_epi32(_mm256_add_epi32(prev1, step), cur1);
  const unsigned lanes = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(e0))) |
                         static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(e1))) << 8;
  const unsigned continues = _pext_u32(lanes & (lanes >> 1), 0x5555);  // both X and Y lanes
  return ~continues & 0xFFu;
}

// Stores i + bit for the set bits of m at out[0..8).
RGN_AVX2 inline void StoreStarts8(std::int32_t* out, unsigned m, std::int32_t i) {
  const __m256i idx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kCompress.index[m]));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_add_epi32(_mm256_set1_epi32(i), idx));
}

RGN_AVX2 inline unsigned Count8(unsigned m) { return static_cast<unsigned>(_mm_popcnt_u32(m)); }

}  // namespace

RGN_AVX2 void MergeRunsAvx2(const PixelRec* Pixels, std::int32_t PixelCount, rgnfile::RunRec* Runs,
                            std::int32_t& RunCount) {
#include "scan/MergeRunsBody.inc"
}

}  // namespace scan::detail

#else

namespace scan::detail {
void MergeRunsAvx2(const PixelRec*, std::int32_t, rgnfile::RunRec*, std::int32_t&) {}
}  // namespace scan::detail

#endif
