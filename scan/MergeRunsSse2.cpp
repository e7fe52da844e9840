// The SSE2 kernel of the run merge: a pixel starts a run unless it lies right of its
// predecessor in the same row; the starts are found eight pixels at a time and each
// run is written once, with the distance to the next start as its width.
#include "scan/ShapeChunk.h"

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>

#include <algorithm>

#include "scan/CompressTable.h"

namespace scan::detail {
namespace {

constexpr std::int32_t kBlock = 2048;  // pixels whose starts are listed at once

// Lanes all ones where pixels p[0], p[1] match their predecessor's X + 1 and Y.
inline __m128i Matches2(const PixelRec* p) {
  const __m128i step = _mm_set_epi32(0, 1, 0, 1);  // X + 1, Y + 0
  const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
  const __m128i cur = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return _mm_cmpeq_epi32(_mm_add_epi32(prev, step), cur);
}

// Bit k set when pixel p[k] starts a run, for k < 8.
inline unsigned Starts8(const PixelRec* p) {
  // Narrow the lanes to one byte each (X0 Y0 X1 Y1 ...); a pixel continues its run
  // when both its bytes are set, that is when its 16-bit pair is all ones.
  const __m128i lanes = _mm_packs_epi16(_mm_packs_epi32(Matches2(p), Matches2(p + 2)),
                                        _mm_packs_epi32(Matches2(p + 4), Matches2(p + 6)));
  const __m128i both = _mm_cmpeq_epi16(lanes, _mm_set1_epi32(-1));
  const unsigned continues =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(both, _mm_setzero_si128())));
  return ~continues & 0xFFu;
}

// Stores i + bit for the set bits of m at out[0..8).
inline void StoreStarts8(std::int32_t* out, unsigned m, std::int32_t i) {
  const __m128i base = _mm_set1_epi32(i);
  auto* o = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(
      o, _mm_add_epi32(base, _mm_load_si128(reinterpret_cast<const __m128i*>(kCompress.index[m]))));
  _mm_storeu_si128(
      o + 1, _mm_add_epi32(
                 base, _mm_load_si128(reinterpret_cast<const __m128i*>(kCompress.index[m] + 4))));
}

inline unsigned Count8(unsigned m) { return kCompress.count[m]; }

}  // namespace

void MergeRunsSse2(const PixelRec* Pixels, std::int32_t PixelCount, rgnfile::RunRec* Runs,
                   std::int32_t& RunCount) {
#include "scan/MergeRunsBody.inc"
}

}  // namespace scan::detail

#else

namespace scan::detail {
void MergeRunsSse2(const PixelRec*, std::int32_t, rgnfile::RunRec*, std::int32_t&) {}
}  // namespace scan::detail

#endif
