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
// the region is small; in a large region it is parked in a pending list that is
// radix-sorted and merged in bulk, so building from rectangles in any order costs
// amortised constant time per rectangle for bounded coordinates. Once many runs wait in
// a box small against their count (a picture's runs in any order), they wait as the
// pixels of a bitmap of the box instead, read back as rows at the bulk merge. Reading
// the region settles it first.
//
// SelfCheck() tells whether every invariant holds. Builds with assertions on (debug
// and sanitizer builds) check the part of the list each operation touched at its end.
#include <cstddef>
#include <span>

#include "platform/win32/RectBuf.h"
#include "platform/win32/RectSort.h"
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
  Region(const Region& other) { CopyFrom(other); }
  // CopyFrom returns at once when other is this region.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  Region& operator=(const Region& other) {
    CopyFrom(other);
    return *this;
  }

  void SetEmpty();
  void SetRect(const RECT& r);

  // this := this ∪ r.
  void UnionRect(const RECT& r) {
    if (!TryAppendRight(r)) UnionRectSlow(r);
  }
  // The hot path of a scan-ordered build, with no call in it: appends `r` when it lies
  // right of the last rectangle of the open band and the list has room. False when
  // nothing was done. appendEnd_ folds the other conditions (a band is open, no pending
  // rectangle, no witness) into the room check.
  bool TryAppendRight(const RECT& r) {
    RECT* const end = rects_.end;
    if (end >= appendEnd_) return false;
    const RECT& last = end[-1];
    if (r.top != last.top || r.bottom != last.bottom || r.left <= last.right || r.left >= r.right)
      return false;
    Put(end, r);
    rects_.end = end + 1;
    return true;
  }
  // The hot path of a build in any order, with no call in it: parks `r` (as pixels when
  // it is a run and the pending bitmap is active, else in the pending list) when
  // rectangles already wait there, a pixel outside the region is known and `r` does not
  // hold it (so the region stays complex), `r` lies in the bounding box (which
  // therefore stays), and the list has room before a bulk merge is due. False
  // when nothing was done. parkEnd_ folds the conditions on the region into the room
  // check; loads only, so consecutive calls do not wait for each other.
  bool TryPark(const RECT& r) {
    RECT* const end = pending_.end;
    if (end >= parkEnd_ || r.left >= r.right || r.top >= r.bottom) return false;
    if (r.left < extents_.left || r.top < extents_.top || r.right > extents_.right ||
        r.bottom > extents_.bottom)
      return false;
    if (witnessX_ >= r.left && witnessX_ < r.right && witnessY_ >= r.top && witnessY_ < r.bottom)
      return false;
    if (map_.TrySet(r)) return true;
    Put(end, r);
    pending_.end = end + 1;
    return true;
  }
  // Field by field, never as one 16-byte store: the next call reads single fields of
  // the last rectangle back at once, and a 16-byte store read back in parts waits until
  // it reaches the cache. (The compiler joins fields that come from 8-byte words into
  // 8-byte stores, which such reads are served from at once.)
  static void Put(RECT* to, const RECT& r) {
    to->left = r.left;
    to->top = r.top;
    to->right = r.right;
    to->bottom = r.bottom;
  }
  // UnionRect, then Kind(): the builder's step when the inline paths do not apply.
  // Parks a misplaced rectangle of a large region without further calls.
  // Takes the rectangle by value (in two registers), so the caller's copy need not be
  // in memory.
  [[gnu::noinline]] RegionKind UnionRectKind(RECT r);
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
  RECT Box() const;
  // The banded rectangle list (settles pending work first).
  std::span<const RECT> Rects() const;
  bool Contains(LONG x, LONG y) const;
  // True when some pixel of `r` is in the region; stops at the first one found.
  bool Intersects(const RECT& r) const;
  bool operator==(const Region& other) const;

  // Frees the buffers the pool keeps for regions to come.
  static void ReleaseSpareMemory();

  // True when every invariant holds: the settled list is banded and canonical (the
  // open last band may still equal the one above), the pending rectangles are not
  // empty, the bounding box is exact, the witness is a pixel outside the region, and
  // the append path is open exactly when it may be. Changes nothing.
  bool SelfCheck() const;

 private:
  friend void UnionOfSorted(std::span<const RECT> rects, RectBuf& out);

  void UnionRectSlow(const RECT& r);
  RegionKind KindSlow() const;
  bool TryAppend(const RECT& r);
  std::size_t CloseOpenBand() const;
  void Settle() const;
  void MergeRect(const RECT& r);
  void FindWitness() const;
  void CopyFrom(const Region& other);
  void Assign(RectBuf&& rects);
  // The appends of the open band may lie right of extents_; brings extents_ up to date.
  void FoldTail() const;
  // Opens or closes the inline append and park paths after a change of state.
  void UpdateAppend() const {
    appendEnd_ = openBand_ != npos && !hasWitness_ ? rects_.cap : rects_.begin;
    parkEnd_ = hasWitness_ && !pending_.empty() ? ParkLimit() : pending_.begin;
  }
  RECT* ParkLimit() const;
  // How many pending rectangles make it time to start the pending bitmap.
  std::size_t MapAt() const;
  // Starts the pending bitmap when it is time; the pending list keeps one rectangle.
  void MaybeStartMap();
  // Parks `r` (inside extents_, which may have grown) in the pending bitmap, widening
  // the bitmap to extents_; false when it does not go there.
  bool MapPark(const RECT& r);
  // Settle's part for the pending bitmap (active): true when `out` is the whole list,
  // else the bitmap's spans have joined the pending list. Releases the bitmap.
  bool ReadMap(RectBuf& out) const;
  // How many pending rectangles make a bulk merge due.
  std::size_t SettleAt() const;
  // SelfCheck of the last band only: what an append may have broken.
  bool TailCheck() const;
  // Whether the inline paths are open exactly when they may be.
  bool PathsCheck() const;
  // extents_ with the open band folded in; changes nothing.
  RECT FoldedBox() const;

  // Settled part: the banded list. Mutable because reading settles lazily.
  mutable RectBuf rects_;
  // Where the inline append path must stop: the end of the buffer while it is open,
  // the start of the buffer (so no append fits) while it is shut.
  mutable RECT* appendEnd_ = nullptr;
  // Index of the first rectangle of the last band while it may still be merged with
  // the band above it; npos once that has been decided, and while pending_ is not
  // empty (the bulk merge decides it then).
  mutable std::size_t openBand_ = npos;
  // Start of the band above the open band, when known (npos: find it by scanning).
  mutable std::size_t prevBand_ = npos;
  // Rectangles added but not yet merged into rects_ (only while rects_ is large).
  mutable RectBuf pending_;
  // Where the inline park path must stop (pending_.begin while it is shut).
  mutable RECT* parkEnd_ = nullptr;
  // Pending runs as pixels, once many wait in a small box. While it is active it covers
  // extents_ (so a rectangle in the box is in its area), and the pending list holds at
  // least one rectangle (which may be in the bitmap as well), so "pending_ is empty"
  // still means "nothing pending". mapRefused_: the bitmap did not pay at its starting
  // point or could not follow the box, so the list goes on until the next bulk merge.
  mutable RunBitmap map_;
  mutable bool mapRefused_ = false;
  // A pixel inside the bounding box known not to be in the region, so the region is
  // known to be complex without settling the pending list.
  mutable bool hasWitness_ = false;
  mutable LONG witnessX_ = 0, witnessY_ = 0;
  // Bounding box; its right edge may lag behind the open band's appends (FoldTail).
  mutable RECT extents_{0, 0, 0, 0};

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

}  // namespace win32
