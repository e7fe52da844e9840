#include "platform/win32/RectSort.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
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

static_assert(sizeof(RECT) == 16 && std::endian::native == std::endian::little,
              "RunBitmap::Read writes (left, top) and (right, bottom) as 8-byte words");

// A clear bitmap of `words` words and one to spare, for TrySet's 8-byte access at the
// last row's last byte.
static std::uint64_t* Allocate(std::uint64_t words) {
  auto* bits = static_cast<std::uint64_t*>(std::calloc(words + 1, 8));
  if (!bits) throw std::bad_alloc();
  return bits;
}

bool RunBitmap::Start(const RECT& box, std::uint64_t maxWords) {
  Release();
  const std::uint64_t width = std::uint64_t(std::int64_t(box.right) - box.left);
  const std::uint64_t height = std::uint64_t(std::int64_t(box.bottom) - box.top);
  const std::uint64_t rowWords = std::bit_ceil((width + 63) / 64);
  if (rowWords * height > maxWords) return false;
  bits_ = Allocate(rowWords * height);
  left_ = std::uint32_t(box.left);
  top_ = std::uint32_t(box.top);
  rowWords_ = std::uint32_t(rowWords);
  rowShift_ = std::uint32_t(std::countr_zero(rowWords * 8));
  height_ = std::uint32_t(height);
  runHeight_ = 1;
  rows_ = 0;
  return true;
}

void RunBitmap::Release() {
  std::free(bits_);
  bits_ = nullptr;
  left_ = top_ = rowWords_ = height_ = runHeight_ = rowShift_ = 0;
  rows_ = 0;
}

bool RunBitmap::Holds(const RECT& r) const {
  const std::int64_t left = LONG(left_), top = LONG(top_);
  return Active() && r.left >= left && r.top >= top &&
         r.right <= left + 64 * std::int64_t{rowWords_} && r.bottom <= top + height_;
}

bool RunBitmap::Cover(const RECT& box, std::uint64_t maxWords) {
  if (!Active()) return false;
  if (Holds(box)) return true;
  const std::int64_t left = LONG(left_), top = LONG(top_);
  const std::int64_t width = 64 * std::int64_t{rowWords_}, height = height_;
  // Each side that must move moves a quarter of the size further, so a box that keeps
  // growing costs a copy only now and then; the left side by whole words, so the rows
  // are copied word by word.
  std::int64_t addLeft = 0, addRight = 0, addTop = 0, addBottom = 0;
  if (box.left < left)
    addLeft = std::min((left - box.left + width / 4 + 63) / 64,
                       (left - std::numeric_limits<LONG>::min()) / 64);
  if (box.right > left + width) addRight = (box.right - left - width + width / 4 + 63) / 64;
  if (box.top < top)
    addTop = std::min(top - box.top + height / 4, top - std::numeric_limits<LONG>::min());
  if (box.bottom > top + height)
    addBottom = std::min(box.bottom - top - height + height / 4,
                         std::int64_t{std::numeric_limits<LONG>::max()} - top - height);
  const std::uint64_t rowWords = std::bit_ceil(std::uint64_t(rowWords_ + addLeft + addRight));
  const std::uint64_t rows = std::uint64_t(height + addTop + addBottom);
  if (left - 64 * addLeft > box.left || top - addTop > box.top ||
      top + height + addBottom < box.bottom || rowWords * rows > maxWords)
    return false;
  std::uint64_t* const bits = Allocate(rowWords * rows);
  for (std::uint64_t y = 0; y < height_; ++y)
    std::memcpy(bits + (y + std::uint64_t(addTop)) * rowWords + std::uint64_t(addLeft),
                bits_ + y * rowWords_, std::size_t{rowWords_} * 8);
  std::free(bits_);
  bits_ = bits;
  left_ = std::uint32_t(left - 64 * addLeft);
  top_ = std::uint32_t(top - addTop);
  rowWords_ = std::uint32_t(rowWords);
  rowShift_ = std::uint32_t(std::countr_zero(rowWords * 8));
  height_ = std::uint32_t(rows);
  return true;
}

bool RunBitmap::Set(std::span<const RECT> rects, std::uint64_t& budget) {
  // Counts in locals: in memory each rectangle would wait for the one before.
  std::uint64_t remaining = budget, lines = rows_;
  for (const RECT& r : rects) {
    const std::uint32_t l = std::uint32_t(r.left) - left_;
    const std::uint32_t w = std::uint32_t(r.right) - std::uint32_t(r.left);
    if (std::uint32_t(r.bottom) - std::uint32_t(r.top) == 1 && w <= kShortRun && remaining != 0) {
      SetRun(std::uint32_t(r.top) - top_, l, w);
      --remaining;
      ++lines;
      continue;
    }
    const std::uint32_t last = std::uint32_t(r.right) - left_ - 1;
    const std::uint32_t wl = l / 64, wr = last / 64;
    const std::uint64_t ml = ~std::uint64_t{0} << (l % 64);
    const std::uint64_t mr = ~std::uint64_t{0} >> (63 - last % 64);
    std::uint64_t* row = bits_ + std::uint64_t(std::uint32_t(r.top) - top_) * rowWords_;
    const std::uint64_t h = std::uint64_t(std::int64_t(r.bottom) - r.top);
    const std::uint64_t cost = h * (wr - wl + 1);
    if (cost > remaining) {
      budget = 0;
      rows_ = lines;
      return false;
    }
    remaining -= cost;
    lines += h;
    for (std::uint64_t i = 0; i < h; ++i, row += rowWords_) {
      if (wl == wr) {
        row[wl] |= ml & mr;
        continue;
      }
      row[wl] |= ml;
      std::fill(row + wl + 1, row + wr, ~std::uint64_t{0});
      row[wr] |= mr;
    }
  }
  budget = remaining;
  rows_ = lines;
  return true;
}

void RunBitmap::Read(RectBuf& out) const {
  // Row by row: each change of bit is an edge, written as one 8-byte word of a
  // rectangle, (left, top) or (right, bottom), so a row's spans are its edges in order.
  // A row equal to the one above (not empty) makes that band one pixel taller instead.
  out.clear();
  out.Reserve(rows_);
  RECT* o = out.begin;
  RECT* band = o;
  const std::uint64_t* above = nullptr;
  for (std::uint64_t y = 0; y < height_; ++y) {
    const std::uint64_t* const row = bits_ + y * rowWords_;
    const std::uint32_t rowTop = top_ + std::uint32_t(y);
    if (above && std::equal(row, row + rowWords_, above)) {
      for (RECT* p = band; p != o; ++p) p->bottom = LONG(rowTop + 1);
      above = row;
      continue;
    }
    char* const edges = reinterpret_cast<char*>(o);
    char* e = edges;
    // Left edges go with the row's top, right edges with its bottom: `high` takes the
    // one, then the other.
    const std::uint64_t topHigh = std::uint64_t{rowTop} << 32;
    const std::uint64_t flip = topHigh ^ std::uint64_t{rowTop + 1} << 32;
    std::uint64_t high = topHigh, carry = 0;
    for (std::uint32_t w = 0; w < rowWords_; ++w) {
      const std::uint64_t x = row[w];
      std::uint64_t t = x ^ (x << 1 | carry);
      carry = x >> 63;
      const std::uint32_t base = left_ + w * 64;
      while (t != 0) {
        const std::uint64_t edge = (base + std::uint32_t(std::countr_zero(t))) | high;
        std::memcpy(e, &edge, 8);
        e += 8;
        high ^= flip;
        t &= t - 1;
      }
    }
    if (carry != 0) {
      const std::uint64_t edge = (left_ + rowWords_ * 64) | high;
      std::memcpy(e, &edge, 8);
      e += 8;
    }
    const std::size_t k = std::size_t(e - edges) / 8;
    if (k == 0) {
      above = nullptr;
      continue;
    }
    band = o;
    o += k / 2;
    above = row;
  }
  out.end = o;
}

bool RunBitmap::Test(LONG x, LONG y) const {
  const std::uint32_t dx = std::uint32_t(x) - left_, dy = std::uint32_t(y) - top_;
  if (!Active() || dx / 64 >= rowWords_ || dy >= height_) return false;
  return (bits_[std::uint64_t{dy} * rowWords_ + dx / 64] >> (dx % 64) & 1) != 0;
}

bool RunBitmap::Bounds(RECT& box) const {
  std::int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
  for (std::uint64_t y = 0; y < height_; ++y)
    for (std::uint32_t w = 0; w < rowWords_; ++w)
      if (const std::uint64_t x = bits_[y * rowWords_ + w]; x != 0) {
        const std::int64_t base = std::int64_t{LONG(left_)} + 64 * std::int64_t{w};
        l = std::min(l, base + std::countr_zero(x));
        r = std::max(r, base + 64 - std::countl_zero(x));
        t = std::min(t, std::int64_t{LONG(top_)} + std::int64_t(y));
        b = std::max(b, std::int64_t{LONG(top_)} + std::int64_t(y) + 1);
      }
  if (l > r) return false;
  box = {LONG(l), LONG(t), LONG(r), LONG(b)};
  return true;
}

bool UnionByBitmap(std::span<const RECT> a, std::span<const RECT> b, const RECT& box,
                   RectBuf& out) {
  const std::uint64_t n = a.size() + b.size();
  RunBitmap map;
  // No larger than the list, and setting the pixels costs a few words per rectangle:
  // else the sort is cheaper.
  if (n == 0 || !map.Start(box, MaxBitmapWords(n))) return false;
  std::uint64_t budget = SetBudget(n, map.Words());
  if (!map.Set(a, budget) || !map.Set(b, budget)) return false;
  map.Read(out);
  return true;
}

}  // namespace win32
