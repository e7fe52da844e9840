#include "platform/win32/RectSort.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace win32 {

// Sorts by (top, left) with a least-significant-digit radix sort over the coordinates
// relative to the box's corner: two passes of 11-bit digits for a picture up to 2048
// pixels a side, linear in the count. Comparison sorting was most of the cost of
// building from shuffled runs. The box bounds the ranges, so no pass looks for them.
bool SortByTopLeft(RectBuf& v, const RECT& box) {
  const std::size_t n = v.size();
  const auto unit = [](const RECT& r) { return r.top + 1 == r.bottom; };
  const auto less = [](const RECT& a, const RECT& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  };
  if (n < 256) {
    std::sort(v.begin, v.end, less);
    return std::all_of(v.begin, v.end, unit);
  }
  const LONG minL = box.left, maxL = box.right - 1, minT = box.top, maxT = box.bottom - 1;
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
  if (count == 0) return std::all_of(v.begin, v.end, unit);
  // Every pass's counts in one read of the list, then one scatter per pass.
  std::vector<std::uint32_t> offsets(std::size_t(count) * kBuckets, 0);
  const std::uint32_t uMinL = std::uint32_t(minL), uMinT = std::uint32_t(minT);
  const bool twoPlain = count == 2 && !passes[0].byTop && passes[1].byTop && passes[1].shift == 0;
  bool rows = true;
  if (twoPlain) {
    // The common case, a picture under 2048 pixels a side: one digit per coordinate.
    std::uint32_t* const byLeft = offsets.data();
    std::uint32_t* const byTop = byLeft + kBuckets;
    for (const RECT* p = v.begin; p != v.end; ++p) {
      ++byLeft[std::uint32_t(p->left) - uMinL];
      ++byTop[std::uint32_t(p->top) - uMinT];
      rows &= unit(*p);
    }
  } else {
    for (const RECT* p = v.begin; p != v.end; ++p) {
      rows &= unit(*p);
      for (int k = 0; k < count; ++k) {
        const std::uint32_t c =
            passes[k].byTop ? std::uint32_t(p->top) - uMinT : std::uint32_t(p->left) - uMinL;
        ++offsets[std::size_t(k) * kBuckets + (c >> passes[k].shift & (kBuckets - 1))];
      }
    }
  }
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
    // One loop per key, so each scatter is a load, a subtraction and a store; a digit
    // that is the whole coordinate (a picture under 2048 pixels a side) needs no shift
    // or mask.
    const int shift = passes[k].shift;
    if (twoPlain && passes[k].byTop)
      for (std::size_t i = 0; i < n; ++i) dst[o[std::uint32_t(src[i].top) - uMinT]++] = src[i];
    else if (twoPlain)
      for (std::size_t i = 0; i < n; ++i) dst[o[std::uint32_t(src[i].left) - uMinL]++] = src[i];
    else if (passes[k].byTop)
      for (std::size_t i = 0; i < n; ++i)
        dst[o[(std::uint32_t(src[i].top) - uMinT) >> shift & (kBuckets - 1)]++] = src[i];
    else
      for (std::size_t i = 0; i < n; ++i)
        dst[o[(std::uint32_t(src[i].left) - uMinL) >> shift & (kBuckets - 1)]++] = src[i];
    std::swap(src, dst);
  }
  if (src != v.begin) {
    tmp.end = tmp.begin + n;
    v.Swap(tmp);
  }
  return rows;
}

}  // namespace win32
