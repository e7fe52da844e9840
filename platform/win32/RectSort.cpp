#include "platform/win32/RectSort.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace win32 {
namespace {
constexpr LONG kMax = std::numeric_limits<LONG>::max();
constexpr LONG kMin = std::numeric_limits<LONG>::min();
}  // namespace

// Sorts by (top, left) with a least-significant-digit radix sort over the coordinates
// relative to their minimum: two passes of 11-bit digits for a picture up to 2048
// pixels a side, linear in the count. Comparison sorting was most of the cost of
// building from shuffled runs.
void SortByTopLeft(RectBuf& v) {
  const std::size_t n = v.size();
  const auto less = [](const RECT& a, const RECT& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  };
  if (n < 256) {
    std::sort(v.begin, v.end, less);
    return;
  }
  LONG minL = kMax, maxL = kMin, minT = kMax, maxT = kMin;
  for (const RECT* p = v.begin; p != v.end; ++p) {
    minL = std::min(minL, p->left), maxL = std::max(maxL, p->left);
    minT = std::min(minT, p->top), maxT = std::max(maxT, p->top);
  }
  constexpr int kBits = 11;
  constexpr std::uint32_t kBuckets = 1u << kBits;
  struct Pass {
    bool byTop;
    int shift;
  };
  Pass passes[6];
  int count = 0;
  const auto add = [&](bool byTop, std::uint32_t range) {
    for (int s = 0; s < int(std::bit_width(range)); s += kBits) passes[count++] = {byTop, s};
  };
  add(false, std::uint32_t(std::int64_t(maxL) - minL));
  add(true, std::uint32_t(std::int64_t(maxT) - minT));
  if (count == 0) return;
  const auto digit = [&](const Pass& pass, const RECT& r) {
    const std::uint32_t c = pass.byTop ? std::uint32_t(r.top) - std::uint32_t(minT)
                                       : std::uint32_t(r.left) - std::uint32_t(minL);
    return c >> pass.shift & (kBuckets - 1);
  };
  // Every pass's counts in one read of the list, then one scatter per pass.
  std::vector<std::uint32_t> offsets(std::size_t(count) * kBuckets, 0);
  for (const RECT* p = v.begin; p != v.end; ++p)
    for (int k = 0; k < count; ++k) ++offsets[std::size_t(k) * kBuckets + digit(passes[k], *p)];
  RectBuf tmp;
  tmp.Reserve(n);
  RECT* src = v.begin;
  RECT* dst = tmp.begin;
  for (int k = 0; k < count; ++k) {
    std::uint32_t* const o = &offsets[std::size_t(k) * kBuckets];
    std::uint32_t sum = 0;
    for (std::uint32_t b = 0; b < kBuckets; ++b) {
      const std::uint32_t c = o[b];
      o[b] = sum;
      sum += c;
    }
    const Pass pass = passes[k];
    for (std::size_t i = 0; i < n; ++i) dst[o[digit(pass, src[i])]++] = src[i];
    std::swap(src, dst);
  }
  if (src != v.begin) {
    tmp.end = tmp.begin + n;
    v.Swap(tmp);
  }
}

}  // namespace win32
