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

inline bool StartsRun(const PixelRec& prev, const PixelRec& p) {
  return !((static_cast<std::uint32_t>(prev.X) + 1 == static_cast<std::uint32_t>(p.X)) & (prev.Y == p.Y));
}

inline void Widen(rgnfile::RunRec& run, std::int32_t by) {
  run.Width = static_cast<std::int32_t>(static_cast<std::uint32_t>(run.Width) + static_cast<std::uint32_t>(by));
}

}  // namespace

void MergeRunsSse2(const PixelRec* Pixels, std::int32_t PixelCount, rgnfile::RunRec* Runs,
                   std::int32_t& RunCount) {
  std::int32_t count = RunCount;
  std::int32_t pending = 0;  // the last start found, whose run's width is still open
  std::int32_t starts[kBlock + 8];
  for (std::int32_t i0 = 1; i0 <= PixelCount; i0 += kBlock) {
    const std::int32_t i1 = std::min(PixelCount + 1, i0 + kBlock);
    std::int32_t n = 0;
    std::int32_t i = i0;
    for (; i + 8 <= i1; i += 8) {
      const unsigned m = Starts8(Pixels + i);
      const __m128i base = _mm_set1_epi32(i);
      auto* out = reinterpret_cast<__m128i*>(starts + n);
      _mm_storeu_si128(out, _mm_add_epi32(base, _mm_load_si128(reinterpret_cast<const __m128i*>(kCompress.index[m]))));
      _mm_storeu_si128(out + 1,
                       _mm_add_epi32(base, _mm_load_si128(reinterpret_cast<const __m128i*>(kCompress.index[m] + 4))));
      n += kCompress.count[m];
    }
    for (; i < i1; ++i)
      if (StartsRun(Pixels[i - 1], Pixels[i])) starts[n++] = i;
    for (std::int32_t k = 0; k < n; ++k) {
      const std::int32_t s = starts[k];
      if (pending == 0) {
        // Pixels before the first start continue the run the list ended with.
        if (s > 1) Widen(Runs[count], s - 1);
      } else {
        Runs[++count] = rgnfile::RunRec{Pixels[pending].X, Pixels[pending].Y, s - pending};
      }
      pending = s;
    }
  }
  if (pending == 0) {
    if (PixelCount > 0) Widen(Runs[count], PixelCount);
  } else {
    Runs[++count] = rgnfile::RunRec{Pixels[pending].X, Pixels[pending].Y, PixelCount + 1 - pending};
  }
  RunCount = count;
}

}  // namespace scan::detail

#else

namespace scan::detail {
void MergeRunsSse2(const PixelRec*, std::int32_t, rgnfile::RunRec*, std::int32_t&) {}
}  // namespace scan::detail

#endif
