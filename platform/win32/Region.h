#pragma once
// A region: a set of pixels kept as a banded y-x list of rectangles, the way window
// systems keep window shapes.
//
//        x ->
//   y  +-----+   +--+      band 0: every rectangle has the same top and bottom;
//   |  |     |   |  |              sorted by left, no two overlap or touch
//   v  +-----+---+--+-+
//      |              |    band 1: bands are sorted by top and never overlap;
//      +--------------+            two bands that touch vertically always differ in
//         +---+                    their x-spans (equal ones are merged into one)
//         |   |            band 2
//         +---+
//
// So every set of pixels has exactly one list (two regions are equal exactly when
// their lists are), and no list holds an empty rectangle. Right and bottom edges are
// exclusive.
//
// Building a region one rectangle at a time is the hot path: a rectangle below the
// last band, or to the right within it, is appended in amortised constant time (the
// last band stays "open" until a band below it starts, when it is merged with the band
// above if their spans are equal). A rectangle anywhere else is merged at once while
// the region is small; in a large region it is parked in a pending list that is sorted
// and merged in bulk, so building from rectangles in any order costs O(log n) per
// rectangle. Reading the region settles it first.
#include <cstddef>
#include <span>
#include <vector>

#include "platform/win32/Types.h"

namespace win32 {

// What a region is, as the platform's region calls report it.
enum class RegionKind { Empty = 1, Simple = 2, Complex = 3 };

// Set operations between two regions.
enum class RegionOp { And, Or, Xor, Diff };

class Region {
 public:
  Region() = default;
  // The pixels of `r`; a rectangle with no area gives the empty region.
  explicit Region(const RECT& r) { SetRect(r); }

  void SetEmpty();
  void SetRect(const RECT& r);

  // this := this ∪ r.
  void UnionRect(const RECT& r) {
    if (!TryAppendRight(r)) UnionRectSlow(r);
  }
  // The hot path of a scan-ordered build, with no call in it: appends `r` when it lies
  // right of the last rectangle of the open band and the list has room. False when
  // nothing was done.
  bool TryAppendRight(const RECT& r) {
    // No band is open while the pending list holds rectangles.
    if (openBand_ == npos || hasWitness_ || rects_.size() == rects_.capacity()) return false;
    const RECT& last = rects_.back();
    if (r.top != last.top || r.bottom != last.bottom || r.left <= last.right ||
        r.left >= r.right)
      return false;
    rects_.push_back(r);
    if (r.right > extents_.right) extents_.right = r.right;
    return true;
  }
  // this := this `op` other (other may be *this).
  void Combine(const Region& other, RegionOp op);
  // this := a `op` b (either may be *this).
  void Combine(const Region& a, const Region& b, RegionOp op);

  RegionKind Kind() const {
    if (pending_.empty() && rects_.size() != 2)
      return rects_.empty()       ? RegionKind::Empty
             : rects_.size() == 1 ? RegionKind::Simple
                                  : RegionKind::Complex;
    return KindSlow();
  }
  bool IsEmpty() const { return rects_.empty() && pending_.empty(); }
  // Bounding box; all zero for the empty region.
  RECT Box() const { return IsEmpty() ? RECT{0, 0, 0, 0} : extents_; }
  // The banded rectangle list (settles pending work first).
  std::span<const RECT> Rects() const;
  bool Contains(LONG x, LONG y) const;
  bool operator==(const Region& other) const;

  // Gives back memory beyond what a small region needs (for pooled regions). The
  // largest such buffer is kept as a spare for the next region that grows, so shapes
  // built again and again (each preview) do not fault in fresh pages every time.
  void Trim();
  // Frees the spare buffer.
  static void ReleaseSpareMemory();

  // True when the list keeps every invariant above; also checks the bounding box.
  bool self_check() const;

 private:
  friend std::vector<RECT> UnionOfSorted(std::span<const RECT> rects);

  void UnionRectSlow(const RECT& r);
  RegionKind KindSlow() const;
  bool TryAppend(const RECT& r);
  void GrowRects();
  std::size_t CloseOpenBand() const;
  void Settle() const;
  void MergeRect(const RECT& r);
  void FindWitness() const;
  void CopyFrom(const Region& other);
  void Assign(std::vector<RECT>&& rects);

  // Settled part: the banded list. Mutable because reading settles lazily.
  mutable std::vector<RECT> rects_;
  // Index of the first rectangle of the last band while it may still be merged with
  // the band above it; npos once that has been decided, and while pending_ is not
  // empty (the bulk merge decides it then).
  mutable std::size_t openBand_ = npos;
  // Start of the band above the open band, when known (npos: find it by scanning).
  mutable std::size_t prevBand_ = npos;
  // Rectangles added but not yet merged into rects_ (only while rects_ is large).
  mutable std::vector<RECT> pending_;
  // A pixel inside the bounding box known not to be in the region, so the region is
  // known to be complex without settling the pending list.
  mutable bool hasWitness_ = false;
  mutable LONG witnessX_ = 0, witnessY_ = 0;
  RECT extents_{0, 0, 0, 0};

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

}  // namespace win32
