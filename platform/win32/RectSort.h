#pragma once
// Ordering of a region's pending rectangles for their bulk merge: a radix sort, or for
// a box small against the count, a bitmap of the box.
#include <cstdint>
#include <span>

#include "platform/win32/RectBuf.h"

namespace win32 {

// Sorts by top, then left (the order of a banded list), in time linear in the count.
// Every rectangle of `v` lies in `box` and none is empty. True when every rectangle is
// one pixel high (a run), found on the way.
bool SortByTopLeft(RectBuf& v, const RECT& box);

// Bitmaps up to this many words are cheap enough for any count of rectangles.
constexpr std::uint64_t kBitmapFreeWords = 4096;

// Pixels kept as a bitmap over an area of the plane: rows of whole 64-pixel words from
// (left, top). For the misplaced runs of a region whose box is small against their
// count (a picture's runs in any order): parking a run sets its bits, with no list to
// write, sort and read back, and the bulk merge reads the rows back as spans.
class RunBitmap {
 public:
  RunBitmap() = default;
  RunBitmap(const RunBitmap&) = delete;
  RunBitmap& operator=(const RunBitmap&) = delete;
  ~RunBitmap() { Release(); }

  bool Active() const { return bits_ != nullptr; }
  // A clear bitmap over `box` (not empty); false, and none, when it would take more
  // than `maxWords` words.
  bool Start(const RECT& box, std::uint64_t maxWords);
  void Release();
  std::uint64_t Words() const { return std::uint64_t{rowWords_} * height_; }

  // Sets the pixels of `r` (inside the area, not empty) when it is a run (one pixel
  // high) that reaches over at most two words: a few instructions, no call. False, and
  // nothing done, otherwise and while there is no bitmap.
  bool TrySet(const RECT& r) {
    const std::uint32_t l = std::uint32_t(r.left) - left_;
    const std::uint32_t last = std::uint32_t(r.right) - left_ - 1;
    const std::uint32_t wl = l / 64, wr = last / 64;
    // runHeight_ is 0 while there is no bitmap, so no rectangle passes.
    if (wr - wl > 1 || std::uint32_t(r.bottom) - std::uint32_t(r.top) != runHeight_) return false;
    std::uint64_t* const row = bits_ + std::uint64_t{std::uint32_t(r.top) - top_} * rowWords_;
    const std::uint64_t ml = ~std::uint64_t{0} << (l % 64);
    const std::uint64_t mr = ~std::uint64_t{0} >> (63 - last % 64);
    if (wl == wr) [[likely]] {
      row[wl] |= ml & mr;
    } else {
      row[wl] |= ml;
      row[wr] |= mr;
    }
    ++rows_;
    return true;
  }
  // Whether `r` lies inside the area.
  bool Holds(const RECT& r) const;
  // Widens the area to hold `box` too, with room to spare, keeping the pixels set;
  // false, and nothing changed, when it would take more than `maxWords` words.
  bool Cover(const RECT& box, std::uint64_t maxWords);
  // Sets the pixels of `rects` (inside the area, none empty), taking the words they
  // touch from `budget`; false, part done, once it would run out.
  bool Set(std::span<const RECT> rects, std::uint64_t& budget);
  // The pixels set, as a banded list: the spans of each row, a row equal to the one
  // above joined to its band.
  void Read(RectBuf& out) const;

  // Rows of rectangles set so far, rectangle by rectangle (the most spans Read writes).
  std::uint64_t Rows() const { return rows_; }
  bool Test(LONG x, LONG y) const;
  // Bounding box of the pixels set; false when none is.
  bool Bounds(RECT& box) const;

 private:
  std::uint64_t* bits_ = nullptr;
  std::uint32_t left_ = 0, top_ = 0;  // the corner, as LONG bits
  std::uint32_t rowWords_ = 0, height_ = 0;
  std::uint32_t runHeight_ = 0;  // 1 while there is a bitmap
  std::uint64_t rows_ = 0;
};

// The union of the rectangles of `a` and `b` (each inside `box`, none empty) as a banded
// list into `out`, through a RunBitmap of the box: one pass sets their pixels, one pass
// reads the rows back, with no sort. For a box whose bitmap is no larger than the list.
// False, and `out` untouched, when the bitmap or the words to set would be too many.
bool UnionByBitmap(std::span<const RECT> a, std::span<const RECT> b, const RECT& box, RectBuf& out);

}  // namespace win32
