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
  for (std::int32_t i = 0; i < n; ++i) m |= static_cast<unsigned>((p[i] & 0x00FFFFFF) != 0x00FFFFFF) << i;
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

// Stores base + bit for the set bits of m at out[0..8).
RGN_AVX2 inline void StoreColumns8(std::int32_t* out, unsigned m, std::int32_t base) {
  const __m256i idx = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompress.index[m]));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_add_epi32(_mm256_set1_epi32(base), idx));
}

}  // namespace

bool CpuHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                          __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
  return has;
}

RGN_AVX2 void ChunkAvx2(const std::uint32_t* row, std::int32_t x0, std::int32_t x1, std::int32_t y, bool& open,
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
    count += _mm_popcnt_u32(m);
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
      ns += _mm_popcnt_u32(sb);
      StoreColumns8(ends + ne, eb, base + 8 * b);
      ne += _mm_popcnt_u32(eb);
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
bool CpuHasAvx2() { return false; }
void ChunkAvx2(const std::uint32_t*, std::int32_t, std::int32_t, std::int32_t, bool&, ScanLists&) {}
}  // namespace scan::detail

#endif
