#include "platform/win32/Region.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "platform/win32/RectSort.h"

namespace win32 {
namespace {

constexpr LONG kMax = std::numeric_limits<LONG>::max();
constexpr LONG kMin = std::numeric_limits<LONG>::min();
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// Up to this many rectangles a misplaced rectangle is merged at once; beyond, it waits
// in the pending list for a bulk merge.
constexpr std::size_t kDirectMergeMax = 64;
// The pending list is merged once it holds this many rectangles, or four times as many
// as the settled list: each rectangle is sorted once, and the settled list is merged
// again only after it has grown fivefold, so a build in any order costs amortised
// constant time per rectangle.
constexpr std::size_t kSettleMin = 262144;
// The pending bitmap starts no sooner than at this many pending rectangles.
constexpr std::size_t kMapMin = 256;

bool IsEmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

bool Covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

bool HasPixel(const RECT& r, LONG x, LONG y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline RECT BoundingUnion(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

std::size_t BandEnd(std::span<const RECT> v, std::size_t i) {
  if (i >= v.size()) return i;
  const LONG top = v[i].top;
  std::size_t j = i + 1;
  while (j < v.size() && v[j].top == top) ++j;
  return j;
}

std::size_t BandStartBefore(std::span<const RECT> v, std::size_t end) {
  std::size_t i = end - 1;
  while (i > 0 && v[i - 1].top == v[end - 1].top) --i;
  return i;
}

bool SameSpans(const RECT* a, const RECT* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (a[i].left != b[i].left || a[i].right != b[i].right) return false;
  return true;
}

// The band just written at out[start..] joins the band at out[prev..start) when they
// touch and have the same spans. Returns where the last band now starts.
std::size_t Coalesce(RectBuf& out, std::size_t prev, std::size_t start) {
  if (prev == kNone) return start;
  const std::size_t n = out.size() - start;
  if (start - prev != n || out[prev].bottom != out[start].top ||
      !SameSpans(&out[prev], &out[start], n))
    return start;
  const LONG bottom = out[start].bottom;
  for (std::size_t i = prev; i < start; ++i) out[i].bottom = bottom;
  out.Shrink(start);
  return prev;
}

// Union of two span lists of one band. The span operations are function objects so
// that BandOp inlines them.
struct UnionSpans {
  void operator()(std::span<const RECT> a, std::span<const RECT> b, LONG top, LONG bottom,
                  RectBuf& out) const;
};

void UnionSpans::operator()(std::span<const RECT> a, std::span<const RECT> b, LONG top, LONG bottom,
                            RectBuf& out) const {
  if (a.empty() && b.empty()) return;
  // The band gives at most a.size() + b.size() spans: room for them first, then no
  // check per span.
  out.Reserve(out.size() + a.size() + b.size());
  RECT* o = out.end;
  const RECT* pa = a.data();
  const RECT* const ea = pa + a.size();
  const RECT* pb = b.data();
  const RECT* const eb = pb + b.size();
  LONG l = 0, r = kMin;
  bool open = false;
  const auto take = [&](const RECT& next) {
    if (open && next.left <= r) {
      r = std::max(r, next.right);
    } else {
      if (open) *o++ = {l, top, r, bottom};
      l = next.left;
      r = next.right;
      open = true;
    }
  };
  // While both lists have spans the choice between them is data, not a branch: in a
  // shuffled build it goes either way at random.
  while (pa != ea && pb != eb) {
    const bool fromA = pa->left <= pb->left;
    // Selected by address arithmetic, which the compiler keeps free of branches.
    const std::uintptr_t mask = std::uintptr_t{0} - std::uintptr_t{fromA};
    const RECT* next =
        reinterpret_cast<const RECT*>((reinterpret_cast<std::uintptr_t>(pa) & mask) |
                                      (reinterpret_cast<std::uintptr_t>(pb) & ~mask));
    pa += fromA;
    pb += !fromA;
    take(*next);
  }
  for (; pa != ea; ++pa) take(*pa);
  for (; pb != eb; ++pb) take(*pb);
  if (open) *o++ = {l, top, r, bottom};
  out.end = o;
}

// Any other set operation on the span lists of one band, by walking their edges.
template <bool (*Keep)(bool, bool)>
struct EdgeSpans {
  void operator()(std::span<const RECT> a, std::span<const RECT> b, LONG top, LONG bottom,
                  RectBuf& out) const {
    auto edge = [](std::span<const RECT> s, std::size_t k) {
      return (k & 1) ? s[k >> 1].right : s[k >> 1].left;
    };
    const std::size_t na = 2 * a.size(), nb = 2 * b.size();
    std::size_t i = 0, j = 0;
    bool inA = false, inB = false, in = false;
    LONG start = 0;
    while (i < na || j < nb) {
      const LONG x = std::min(i < na ? edge(a, i) : kMax, j < nb ? edge(b, j) : kMax);
      if (i < na && edge(a, i) == x) inA = !inA, ++i;
      if (j < nb && edge(b, j) == x) inB = !inB, ++j;
      const bool keep = Keep(inA, inB);
      if (keep && !in) {
        start = x;
        in = true;
      } else if (!keep && in) {
        out.push_back({start, top, x, bottom});
        in = false;
      }
    }
  }
};

bool KeepAnd(bool a, bool b) { return a && b; }
bool KeepXor(bool a, bool b) { return a != b; }
bool KeepDiff(bool a, bool b) { return a && !b; }

// The one band-merge routine: sweeps both banded lists from top to bottom, cutting them
// into y-intervals in which neither changes, combines the spans of each interval, and
// merges each new band into the one above when they touch and have equal spans.
template <class SpanFn>
void BandOp(std::span<const RECT> a, std::span<const RECT> b, RectBuf& out, SpanFn spans) {
  out.clear();
  out.Reserve(a.size() + b.size());
  std::size_t ia = 0, ib = 0, aEnd = BandEnd(a, 0), bEnd = BandEnd(b, 0);
  std::size_t prev = kNone;
  LONG y = kMin;
  while (ia < a.size() || ib < b.size()) {
    const bool hasA = ia < a.size(), hasB = ib < b.size();
    const LONG aTop = hasA ? std::max(a[ia].top, y) : kMax;
    const LONG bTop = hasB ? std::max(b[ib].top, y) : kMax;
    const LONG top = std::min(aTop, bTop);
    const bool actA = hasA && aTop == top, actB = hasB && bTop == top;
    LONG bottom = kMax;
    if (hasA) bottom = std::min(bottom, actA ? a[ia].bottom : aTop);
    if (hasB) bottom = std::min(bottom, actB ? b[ib].bottom : bTop);
    const std::size_t start = out.size();
    spans(actA ? a.subspan(ia, aEnd - ia) : std::span<const RECT>{},
          actB ? b.subspan(ib, bEnd - ib) : std::span<const RECT>{}, top, bottom, out);
    if (out.size() > start) prev = Coalesce(out, prev, start);
    y = bottom;
    if (actA && a[ia].bottom == bottom) aEnd = BandEnd(a, ia = aEnd);
    if (actB && b[ib].bottom == bottom) bEnd = BandEnd(b, ib = bEnd);
  }
}

void RunBandOp(std::span<const RECT> a, std::span<const RECT> b, RectBuf& out, RegionOp op) {
  switch (op) {
    case RegionOp::Or: return BandOp(a, b, out, UnionSpans{});
    case RegionOp::And: return BandOp(a, b, out, EdgeSpans<KeepAnd>{});
    case RegionOp::Xor: return BandOp(a, b, out, EdgeSpans<KeepXor>{});
    case RegionOp::Diff: return BandOp(a, b, out, EdgeSpans<KeepDiff>{});
  }
}

bool UnitRows(std::span<const RECT> v) {
  return std::all_of(v.begin(), v.end(), [](const RECT& r) { return r.top + 1 == r.bottom; });
}

// Union of two lists of one-pixel-high rectangles (runs), each sorted by (top, left): one
// pass that takes the lesser of the two heads, joins it to the last span of its row when
// they touch, and merges each finished row into the band above when their spans are
// equal. Costs a few instructions per rectangle where the general band merge costs
// tens. With `a` empty, `out` may be the list `b` views: each rectangle is written at or
// before the place it is read from.
void UnionOfRows(std::span<const RECT> a, std::span<const RECT> b, RectBuf& out) {
  out.clear();
  out.Reserve(a.size() + b.size());
  RECT* const first = out.begin;
  RECT* o = first;
  RECT* band = first;  // start of the row being written
  RECT* prev = first;  // start of the band above it (== band: none)
  const RECT* pa = a.data();
  const RECT* const ea = pa + a.size();
  const RECT* pb = b.data();
  const RECT* const eb = pb + b.size();
  // The row just finished joins the band above when they touch and have equal spans.
  const auto closeRow = [&] {
    const std::size_t n = std::size_t(o - band);
    if (prev != band && std::size_t(band - prev) == n && prev->bottom == band->top &&
        SameSpans(prev, band, n)) {
      for (RECT* p = prev; p != band; ++p) p->bottom = band->bottom;
      o = band;
      band = prev;
    }
  };
  LONG top = kMin;
  while (pa != ea || pb != eb) {
    const bool fromA =
        pb == eb || (pa != ea && (pa->top != pb->top ? pa->top < pb->top : pa->left <= pb->left));
    const RECT r = fromA ? *pa++ : *pb++;
    if (o != first && r.top == top) {
      RECT& last = o[-1];
      if (r.left <= last.right) {
        last.right = std::max(last.right, r.right);
      } else {
        *o++ = r;
      }
      continue;
    }
    if (o != first) {
      closeRow();
      prev = band;
    }
    band = o;
    top = r.top;
    *o++ = r;
  }
  if (o != first) closeRow();
  out.end = o;
}

}  // namespace

// Union of rectangles sorted by (top, left): a greedy pass appends all it can, the rest
// is split in halves, built the same way and merged in, so any input costs
// O(n log n) and scan-ordered input O(n).
void UnionOfSorted(std::span<const RECT> rects, RectBuf& out) {
  Region acc;
  if (rects.size() <= 16) {
    for (const RECT& r : rects) acc.UnionRect(r);
    acc.Settle();
    out = std::move(acc.rects_);
    return;
  }
  RectBuf rest;
  for (const RECT& r : rects) {
    if (IsEmptyRect(r)) continue;
    if (acc.rects_.empty())
      acc.rects_.push_back(r);
    else if (!acc.TryAppend(r))
      rest.push_back(r);
  }
  acc.CloseOpenBand();
  if (rest.empty()) {
    out = std::move(acc.rects_);
    return;
  }
  const std::size_t mid = rest.size() / 2;
  const std::span<const RECT> all(rest);
  RectBuf lower, upper, both;
  UnionOfSorted(all.first(mid), lower);
  UnionOfSorted(all.subspan(mid), upper);
  BandOp(lower, upper, both, UnionSpans{});
  BandOp(acc.rects_, both, out, UnionSpans{});
}

// Assertions of the engine's invariants at the end of each operation, in builds with
// assertions on; a bulk operation checks the whole region, a step the band it touched.
#ifdef NDEBUG
#define RGN_CHECK_ALL(region) ((void)0)
#define RGN_CHECK_TAIL(region) ((void)0)
#else
#define RGN_CHECK_ALL(region) assert((region).SelfCheck())
#define RGN_CHECK_TAIL(region) assert((region).TailCheck())
#endif

void Region::SetEmpty() {
  rects_.clear();
  pending_.Release();
  map_.Release();
  mapRefused_ = false;
  openBand_ = prevBand_ = npos;
  hasWitness_ = false;
  extents_ = {0, 0, 0, 0};
  UpdateAppend();
}

void Region::SetRect(const RECT& r) {
  SetEmpty();
  if (IsEmptyRect(r)) return;
  rects_.push_back(r);
  extents_ = r;
  UpdateAppend();
  RGN_CHECK_ALL(*this);
}

void Region::ReleaseSpareMemory() { ReleasePooledRects(); }

std::size_t Region::SettleAt() const { return std::max(kSettleMin, 4 * rects_.size()); }

RECT* Region::ParkLimit() const {
  std::size_t limit = std::min(pending_.capacity(), SettleAt() - 1);
  if (!map_.Active() && !mapRefused_) limit = std::min(limit, MapAt());
  return pending_.begin + limit;
}

std::size_t Region::MapAt() const {
  // Once the list would take as many bytes as the bitmap of the box (16 bytes a
  // rectangle, 8 a word): from then on parking a run costs a few instructions and no
  // list, and the bulk merge no sort.
  const std::uint64_t width = std::uint64_t(std::int64_t(extents_.right) - extents_.left);
  const std::uint64_t height = std::uint64_t(std::int64_t(extents_.bottom) - extents_.top);
  const std::uint64_t words = std::bit_ceil((width + 63) / 64) * height;
  // The fewest rectangles n with MaxBitmapWords(n) >= words.
  std::uint64_t need = words > kBitmapFreeWords ? (words - kBitmapFreeWords + 1) / 2 : 0;
  need = need > rects_.size() ? need - rects_.size() : 0;
  return std::size_t(std::min<std::uint64_t>(std::max<std::uint64_t>(kMapMin, need), kNone));
}

void Region::MaybeStartMap() {
  if (map_.Active() || mapRefused_ || pending_.size() < MapAt()) return;
  const std::uint64_t n = pending_.size() + rects_.size();
  mapRefused_ = true;
  if (!map_.Start(extents_, MaxBitmapWords(n))) return;
  std::uint64_t budget = SetBudget(n, map_.Words());
  if (!map_.Set(pending_, budget)) {
    map_.Release();
    return;
  }
  mapRefused_ = false;
  pending_.Shrink(1);
}

bool Region::MapPark(const RECT& r) {
  if (!map_.Active()) return false;
  // The bitmap covers the box, which may have grown: it grows too, while that stays
  // small against the count; else its pixels go back to the list as spans.
  const std::uint64_t n = map_.Rows() + pending_.size() + rects_.size();
  if (!map_.Cover(extents_, MaxBitmapWords(n))) {
    RectBuf spans;
    map_.Read(spans);
    map_.Release();
    mapRefused_ = true;
    pending_.Append(spans);
    return false;
  }
  return map_.TrySet(r);
}

void Region::FoldTail() const {
  if (openBand_ != npos && rects_.back().right > extents_.right)
    extents_.right = rects_.back().right;
}

RECT Region::Box() const {
  if (IsEmpty()) return {0, 0, 0, 0};
  FoldTail();
  return extents_;
}

// Appends `r` when it lies below the last band, or to the right within it (touching or
// overlapping the last rectangle extends it). Needs an empty pending list; leaves the
// append path to the caller.
bool Region::TryAppend(const RECT& r) {
  RECT& last = rects_.back();
  if (r.top >= last.bottom) {
    FoldTail();
    const std::size_t lastStart = CloseOpenBand();
    prevBand_ = lastStart;
    openBand_ = rects_.size();
    rects_.push_back(r);
    return true;
  }
  if (r.top != last.top || r.bottom != last.bottom || r.left < last.left) return false;
  if (r.left <= last.right) {
    if (r.right <= last.right) return true;
    last.right = r.right;
  } else {
    rects_.push_back(r);
  }
  // The last band's spans changed, so whether it equals the band above is open again.
  if (openBand_ == npos) {
    openBand_ = BandStartBefore(rects_, rects_.size());
    prevBand_ = npos;
  }
  return true;
}

// Settles whether the open last band merges into the band above it. Returns the start
// of the last band afterwards.
std::size_t Region::CloseOpenBand() const {
  if (rects_.empty()) return 0;
  if (openBand_ == npos) return BandStartBefore(rects_, rects_.size());
  FoldTail();
  const std::size_t start = openBand_;
  openBand_ = npos;
  UpdateAppend();
  if (start == 0) return 0;
  const std::size_t prev = prevBand_ != npos ? prevBand_ : BandStartBefore(rects_, start);
  prevBand_ = npos;
  return Coalesce(rects_, prev, start);
}

bool Region::ReadMap(RectBuf& out) const {
  // The settled and the pending rectangles join the bitmap's pixels, which then make the
  // whole list; else (the words to set would be too many) its spans join the pending list.
  const std::uint64_t n = map_.Rows() + pending_.size() + rects_.size();
  std::uint64_t budget = SetBudget(n, map_.Words());
  const bool whole = map_.Cover(extents_, MaxBitmapWords(n)) && map_.Set(rects_, budget) &&
                     map_.Set(pending_, budget);
  map_.Read(out);
  map_.Release();
  if (whole) return true;
  pending_.Append(out);
  out.clear();
  return false;
}

void Region::Settle() const {
  if (pending_.empty()) {
    CloseOpenBand();
    return;
  }
  // Pending pixels (a bitmap of a small box) take the other rectangles in, and the
  // rows of the bitmap are the list; so does a bitmap made now when the box is small
  // against the count. Else the list is sorted: rows of one pixel height (runs), sorted,
  // already form bands whose spans are merely unmerged: joined with a settled list of
  // runs in one pass, or else by the band merge as it goes; other rectangles are made
  // banded first. A settled list of runs much shorter than the pending one (a build in
  // any order) joins it before the sort, so one pass over one list, in place, does the
  // rest.
  RectBuf added, out;
  if ((map_.Active() && ReadMap(out)) ||
      (rects_.size() <= pending_.size() && UnionByBitmap(rects_, pending_, extents_, out))) {
    rects_.Swap(out);
  } else if (rects_.size() <= pending_.size() / 4 && UnitRows(rects_)) {
    pending_.Append(rects_);
    if (SortByTopLeft(pending_, extents_)) {
      const std::span<const RECT> all(pending_);
      UnionOfRows({}, all, pending_);
      rects_.Swap(pending_);
    } else {
      UnionOfSorted(pending_, added);
      rects_.Swap(added);
    }
  } else {
    const bool rows = SortByTopLeft(pending_, extents_);
    if (rows && UnitRows(rects_)) {
      UnionOfRows(rects_, pending_, out);
    } else {
      if (!rows) UnionOfSorted(pending_, added);
      BandOp(rects_, rows ? pending_ : added, out, UnionSpans{});
    }
    rects_.Swap(out);
  }
  pending_.clear();
  if (pending_.capacity() > 4096) pending_.Release();
  mapRefused_ = false;
  openBand_ = prevBand_ = npos;
  UpdateAppend();
  RGN_CHECK_ALL(*this);
}

void Region::MergeRect(const RECT& r) {
  RectBuf out;
  BandOp(rects_, std::span<const RECT>(&r, 1), out, UnionSpans{});
  rects_.Swap(out);
  openBand_ = prevBand_ = npos;
}

void Region::UnionRectSlow(const RECT& r) {
  if (IsEmptyRect(r)) return;
  if (IsEmpty()) {
    SetRect(r);
    return;
  }
  FoldTail();
  if (hasWitness_ && HasPixel(r, witnessX_, witnessY_)) hasWitness_ = false;
  // r covers everything so far: the region becomes r.
  if (Covers(r, extents_)) {
    SetRect(r);
    return;
  }
  if (pending_.empty()) {
    // A single rectangle that already holds r: nothing changes.
    if (rects_.size() == 1 && Covers(rects_[0], r)) {
      UpdateAppend();
      return;
    }
    extents_ = BoundingUnion(extents_, r);
    // Below the last band or to its right: the common, scan-ordered case.
    if (TryAppend(r)) {
      UpdateAppend();
      RGN_CHECK_TAIL(*this);
      return;
    }
    // Small region: merge now, it is cheap.
    if (rects_.size() <= kDirectMergeMax) {
      MergeRect(r);
      UpdateAppend();
      RGN_CHECK_ALL(*this);
      return;
    }
  } else {
    extents_ = BoundingUnion(extents_, r);
  }
  // Large region, rectangle out of order: merge later, in bulk. The bulk merge settles
  // the last band too, so no band is open while rectangles wait.
  if (openBand_ != npos) CloseOpenBand();
  if (!MapPark(r)) pending_.push_back(r);
  MaybeStartMap();
  UpdateAppend();
  if (pending_.size() >= SettleAt()) Settle();
  RGN_CHECK_TAIL(*this);
}

RegionKind Region::UnionRectKind(RECT r) {
  // Rectangles wait and a pixel is known to be missing: r is parked as it is (it cannot
  // cover the bounding box, which holds that pixel), and the region stays complex.
  if (TryPark(r)) return RegionKind::Complex;
  if (hasWitness_ && !pending_.empty() && !IsEmptyRect(r) && !HasPixel(r, witnessX_, witnessY_) &&
      pending_.size() + 1 < SettleAt()) {
    // Edge by edge: in a shuffled build the box soon stops growing, and a store only
    // where it grows keeps the next call from waiting for this one.
    if (r.left < extents_.left) extents_.left = r.left;
    if (r.top < extents_.top) extents_.top = r.top;
    if (r.right > extents_.right) extents_.right = r.right;
    if (r.bottom > extents_.bottom) extents_.bottom = r.bottom;
    if (!MapPark(r)) pending_.push_back(r);
    MaybeStartMap();
    UpdateAppend();
    RGN_CHECK_TAIL(*this);
    return RegionKind::Complex;
  }
  UnionRect(r);
  return Kind();
}

void Region::CopyFrom(const Region& other) {
  if (this == &other) return;
  other.Settle();
  rects_ = other.rects_;
  pending_.Release();
  map_.Release();
  mapRefused_ = false;
  openBand_ = prevBand_ = npos;
  hasWitness_ = other.hasWitness_;
  witnessX_ = other.witnessX_;
  witnessY_ = other.witnessY_;
  extents_ = other.extents_;
  UpdateAppend();
  RGN_CHECK_ALL(*this);
}

void Region::Assign(RectBuf&& rects) {
  rects_.Swap(rects);
  pending_.Release();
  map_.Release();
  mapRefused_ = false;
  openBand_ = prevBand_ = npos;
  hasWitness_ = false;
  UpdateAppend();
  if (rects_.empty()) {
    extents_ = {0, 0, 0, 0};
    return;
  }
  RECT e{kMax, rects_[0].top, kMin, rects_.back().bottom};
  for (const RECT* p = rects_.begin; p != rects_.end; ++p) {
    e.left = std::min(e.left, p->left);
    e.right = std::max(e.right, p->right);
  }
  extents_ = e;
  RGN_CHECK_ALL(*this);
}

void Region::Combine(const Region& other, RegionOp op) { Combine(*this, other, op); }

void Region::Combine(const Region& a, const Region& b, RegionOp op) {
  if (op == RegionOp::Or) {
    // An empty operand: the result is the other one.
    if (b.IsEmpty()) return CopyFrom(a);
    if (a.IsEmpty()) return CopyFrom(b);
    // A one-rectangle operand that covers the other: the result is that rectangle.
    const bool aRect = a.pending_.empty() && a.rects_.size() == 1;
    const bool bRect = b.pending_.empty() && b.rects_.size() == 1;
    if (aRect && Covers(a.rects_[0], b.Box())) return CopyFrom(a);
    if (bRect && Covers(b.rects_[0], a.Box())) return CopyFrom(b);
    // Adding one rectangle to this region: append or park it.
    if (this == &a && bRect) return UnionRect(b.rects_[0]);
    if (this == &b && aRect) return UnionRect(a.rects_[0]);
  }
  a.Settle();
  b.Settle();
  RectBuf out;
  RunBandOp(a.rects_, b.rects_, out, op);
  Assign(std::move(out));
}

RegionKind Region::KindSlow() const {
  if (IsEmpty()) return RegionKind::Empty;
  if (pending_.empty()) {
    if (rects_.size() == 2) CloseOpenBand();
    return rects_.size() == 1 ? RegionKind::Simple : RegionKind::Complex;
  }
  if (hasWitness_) return RegionKind::Complex;
  Settle();
  if (rects_.size() == 1) return RegionKind::Simple;
  FindWitness();
  return RegionKind::Complex;
}

// Finds a pixel inside the bounding box that the (settled, complex) region lacks; the
// first gap in scan order is found in a few steps for most shapes.
void Region::FindWitness() const {
  const std::span<const RECT> v(rects_);
  const RECT& e = extents_;
  for (std::size_t i = 0; i < v.size();) {
    const std::size_t j = BandEnd(v, i);
    LONG x = 0, y = v[i].top;
    bool found = true;
    if (i > 0 && v[i - 1].bottom < v[i].top) {
      x = e.left;
      y = v[i - 1].bottom;
    } else if (v[i].left > e.left) {
      x = e.left;
    } else if (j - i >= 2) {
      x = v[i].right;
    } else if (v[j - 1].right < e.right) {
      x = e.right - 1;
    } else {
      found = false;
    }
    if (found) {
      hasWitness_ = true;
      witnessX_ = x;
      witnessY_ = y;
      UpdateAppend();
      return;
    }
    i = j;
  }
}

std::span<const RECT> Region::Rects() const {
  Settle();
  return rects_;
}

bool Region::Contains(LONG x, LONG y) const {
  Settle();
  // Bottoms rise from band to band, so the first rectangle ending below y is in the
  // only band that can hold row y.
  const RECT* const end = rects_.end;
  const RECT* band = std::partition_point(static_cast<const RECT*>(rects_.begin), end,
                                          [y](const RECT& r) { return r.bottom <= y; });
  if (band == end || band->top > y) return false;
  const RECT* bandEnd = std::find_if(band, end, [&](const RECT& r) { return r.top != band->top; });
  const RECT* span =
      std::partition_point(band, bandEnd, [x](const RECT& r) { return r.right <= x; });
  return span != bandEnd && span->left <= x;
}

bool Region::Intersects(const RECT& r) const {
  if (IsEmptyRect(r) || IsEmpty()) return false;
  Settle();
  if (!(r.left < extents_.right && extents_.left < r.right && r.top < extents_.bottom &&
        extents_.top < r.bottom))
    return false;
  const RECT* const end = rects_.end;
  // The first band that reaches below r's top, then band by band while above r's bottom;
  // in each, the first span ending right of r's left decides.
  const RECT* band = std::partition_point(static_cast<const RECT*>(rects_.begin), end,
                                          [&](const RECT& q) { return q.bottom <= r.top; });
  while (band != end && band->top < r.bottom) {
    const LONG top = band->top;
    const RECT* bandEnd = band;
    while (bandEnd != end && bandEnd->top == top) ++bandEnd;
    const RECT* span =
        std::partition_point(band, bandEnd, [&](const RECT& q) { return q.right <= r.left; });
    if (span != bandEnd && span->left < r.right) return true;
    band = bandEnd;
  }
  return false;
}

bool Region::operator==(const Region& other) const {
  const auto a = Rects(), b = other.Rects();
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameRect);
}

RECT Region::FoldedBox() const {
  RECT e = extents_;
  if (openBand_ != npos && !rects_.empty()) e.right = std::max(e.right, rects_.back().right);
  return e;
}

bool Region::PathsCheck() const {
  const RECT* const open = openBand_ != npos && !hasWitness_ ? rects_.cap : rects_.begin;
  const RECT* const park = hasWitness_ && !pending_.empty() ? ParkLimit() : pending_.begin;
  return appendEnd_ == open && parkEnd_ == park;
}

bool Region::TailCheck() const {
  if (!PathsCheck()) return false;
  if (rects_.empty()) return pending_.empty() && openBand_ == npos;
  if (!pending_.empty() && openBand_ != npos) return false;
  const std::size_t n = rects_.size();
  const RECT& q = rects_.back();
  const RECT e = FoldedBox();
  if (IsEmptyRect(q) || !Covers(e, q)) return false;
  if (n >= 2) {
    const RECT& p = rects_[n - 2];
    if (p.top == q.top ? p.bottom != q.bottom || q.left <= p.right : q.top < p.bottom) return false;
  }
  if (openBand_ != npos && (openBand_ >= n || rects_[openBand_].top != q.top)) return false;
  return pending_.empty() || (!IsEmptyRect(pending_.back()) && Covers(e, pending_.back()));
}

bool Region::SelfCheck() const {
  const std::span<const RECT> v(rects_);
  if (!PathsCheck()) return false;
  if (!pending_.empty() && openBand_ != npos) return false;
  if (v.empty()) {
    if (!pending_.empty() || openBand_ != npos) return false;
    return extents_.left == 0 && extents_.top == 0 && extents_.right == 0 && extents_.bottom == 0 &&
           !hasWitness_;
  }
  RECT box{kMax, kMax, kMin, kMin};
  std::size_t prevStart = kNone;
  for (std::size_t i = 0; i < v.size();) {
    const std::size_t j = BandEnd(v, i);
    for (std::size_t k = i; k < j; ++k) {
      if (IsEmptyRect(v[k]) || v[k].bottom != v[i].bottom) return false;
      if (k > i && v[k].left <= v[k - 1].right) return false;  // overlap or touch
      box = BoundingUnion(box, v[k]);
    }
    if (prevStart != kNone) {
      if (v[i].top < v[i - 1].bottom) return false;  // bands overlap
      // Equal touching bands are merged, except the open last band, still undecided.
      const bool openLast = openBand_ == i && j == v.size();
      if (!openLast && v[i].top == v[i - 1].bottom && j - i == i - prevStart &&
          SameSpans(&v[prevStart], &v[i], j - i))
        return false;
    }
    if (openBand_ != npos && openBand_ != i && j == v.size()) return false;
    if (prevBand_ != npos &&
        (openBand_ == npos || prevBand_ >= openBand_ || BandStartBefore(v, openBand_) != prevBand_))
      return false;
    prevStart = i;
    i = j;
  }
  for (const RECT* p = pending_.begin; p != pending_.end; ++p) {
    if (IsEmptyRect(*p)) return false;
    box = BoundingUnion(box, *p);
  }
  if (map_.Active()) {
    RECT pixels;
    if (pending_.empty() || !map_.Holds(FoldedBox())) return false;
    if (map_.Bounds(pixels)) box = BoundingUnion(box, pixels);
  }
  const RECT e = FoldedBox();
  if (!SameRect(box, e)) return false;
  if (hasWitness_) {
    if (!HasPixel(e, witnessX_, witnessY_)) return false;
    for (const RECT& q : v)
      if (HasPixel(q, witnessX_, witnessY_)) return false;
    for (const RECT* p = pending_.begin; p != pending_.end; ++p)
      if (HasPixel(*p, witnessX_, witnessY_)) return false;
    if (map_.Test(witnessX_, witnessY_)) return false;
  }
  return true;
}

}  // namespace win32
