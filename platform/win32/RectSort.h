#pragma once
// Ordering of a region's pending rectangles for their bulk merge: a radix sort, or for
// a box small against the count, a bitmap of the box.
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/win32/RectBuf.h"

namespace win32 {

// Sorts by top, then left (the order of a banded list), in time linear in the count.
// Every rectangle of `v` lies in `box` and none is empty. True when every rectangle is
// one pixel high (a run), found on the way.
bool SortByTopLeft(RectBuf& v, const RECT& box);

// Bitmaps up to this many words are cheap enough for any count of rectangles.
constexpr std::uint64_t kBitmapFreeWords = 4096;
// The most words a bitmap for `n` rectangles may take: beyond the free words, no more
// than their list (16 bytes a rectangle, 8 a word).
constexpr std::uint64_t MaxBitmapWords(std::uint64_t n) { return 2 * n + kBitmapFreeWords; }
// The words that setting `n` rectangles into a bitmap of `words` words may touch before
// a sort is cheaper: a few a rectangle, and the bitmap once.
constexpr std::uint64_t SetBudget(std::uint64_t n, std::uint64_t words) { return 8 * n + words; }

// Pixels kept as a bitmap over an area of the plane: rows of a power of two 64-pixel
// words from (left, top), so a row is found by a shift. For the misplaced runs of a region whose
// box is small against their count (a picture's runs in any order): parking a run sets its bits,
// with no list to write, sort and read back, and the bulk merge reads the rows back as spans.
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

  // The longest run TrySet takes: its bits fit one 8-byte word read at any byte.
  static constexpr std::uint32_t kShortRun = 56;
  // Sets the pixels of `r` (inside the area, not empty) when it is a run (one pixel
  // high) of at most kShortRun pixels: a few instructions, no call, no branch on where
  // the run lies in the row's words. False, and nothing done, otherwise and while there
  // is no bitmap.
  bool TrySet(const RECT& r) {
    const std::uint32_t l = std::uint32_t(r.left) - left_;
    const std::uint32_t w = std::uint32_t(r.right) - std::uint32_t(r.left);
    // runHeight_ is 0 while there is no bitmap, so no rectangle passes.
    if (w > kShortRun || std::uint32_t(r.bottom) - std::uint32_t(r.top) != runHeight_) return false;
    SetRun(std::uint32_t(r.top) - top_, l, w);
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
  // Sets `w` pixels (1 .. kShortRun) from `l` in row `y`, all relative to the corner:
  // the 8 bytes from the run's first byte (the rows are one bit string, little-endian;
  // the bytes past the run's end are or-ed with zeros, and the bitmap has 8 bytes to
  // spare after its last row).
  void SetRun(std::uint32_t y, std::uint32_t l, std::uint32_t w) {
    char* const at = reinterpret_cast<char*>(bits_) + (std::uint64_t{y} << rowShift_) + l / 8;
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    word |= ~std::uint64_t{0} >> (64 - w) << (l % 8);
    std::memcpy(at, &word, 8);
  }

  std::uint64_t* bits_ = nullptr;
  std::uint32_t left_ = 0, top_ = 0;  // the corner, as LONG bits
  std::uint32_t rowWords_ = 0, height_ = 0;
  std::uint32_t runHeight_ = 0;  // 1 while there is a bitmap
  std::uint32_t rowShift_ = 0;   // log2 of a row's bytes (rows of a power of two words)
  std::uint64_t rows_ = 0;
};

// The union of the rectangles of `a` and `b` (each inside `box`, none empty) as a banded
// list into `out`, through a RunBitmap of the box: one pass sets their pixels, one pass
// reads the rows back, with no sort. For a box whose bitmap is no larger than the list.
// False, and `out` untouched, when the bitmap or the words to set would be too many.
bool UnionByBitmap(std::span<const RECT> a, std::span<const RECT> b, const RECT& box, RectBuf& out);

}  // namespace win32
