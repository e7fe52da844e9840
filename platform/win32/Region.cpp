#include "platform/win32/Region.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace win32 {
namespace {

constexpr LONG kMax = std::numeric_limits<LONG>::max();
constexpr LONG kMin = std::numeric_limits<LONG>::min();
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// Up to this many rectangles a misplaced rectangle is merged at once; beyond, it waits
// in the pending list for a bulk merge.
constexpr std::size_t kDirectMergeMax = 64;

// The spare rectangle buffer (see Trim); the layer runs on one thread.
std::vector<RECT> g_spare;
constexpr std::size_t kSpareMax = std::size_t{1} << 22;  // rectangles (64 MiB)

bool IsEmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

bool Covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

bool HasPixel(const RECT& r, LONG x, LONG y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

RECT BoundingUnion(const RECT& a, const RECT& b) {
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

std::size_t BandStartBefore(const std::vector<RECT>& v, std::size_t end) {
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
std::size_t Coalesce(std::vector<RECT>& out, std::size_t prev, std::size_t start) {
  if (prev == kNone) return start;
  const std::size_t n = out.size() - start;
  if (start - prev != n || out[prev].bottom != out[start].top ||
      !SameSpans(&out[prev], &out[start], n))
    return start;
  const LONG bottom = out[start].bottom;
  for (std::size_t i = prev; i < start; ++i) out[i].bottom = bottom;
  out.resize(start);
  return prev;
}

// Union of two span lists of one band.
void UnionSpans(std::span<const RECT> a, std::span<const RECT> b, LONG top, LONG bottom,
                std::vector<RECT>& out) {
  std::size_t i = 0, j = 0;
  bool open = false;
  LONG l = 0, r = 0;
  while (i < a.size() || j < b.size()) {
    const RECT& next =
        (j >= b.size() || (i < a.size() && a[i].left <= b[j].left)) ? a[i++] : b[j++];
    if (open && next.left <= r) {
      r = std::max(r, next.right);
    } else {
      if (open) out.push_back({l, top, r, bottom});
      l = next.left;
      r = next.right;
      open = true;
    }
  }
  if (open) out.push_back({l, top, r, bottom});
}

// Any other set operation on the span lists of one band, by walking their edges.
template <bool (*Keep)(bool, bool)>
void EdgeSpans(std::span<const RECT> a, std::span<const RECT> b, LONG top, LONG bottom,
               std::vector<RECT>& out) {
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

bool KeepAnd(bool a, bool b) { return a && b; }
bool KeepXor(bool a, bool b) { return a != b; }
bool KeepDiff(bool a, bool b) { return a && !b; }

// The one band-merge routine: sweeps both banded lists from top to bottom, cutting them
// into y-intervals in which neither changes, combines the spans of each interval, and
// merges each new band into the one above when they touch and have equal spans.
template <class SpanFn>
void BandOp(std::span<const RECT> a, std::span<const RECT> b, std::vector<RECT>& out,
            SpanFn spans) {
  out.clear();
  out.reserve(a.size() + b.size());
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

void RunBandOp(std::span<const RECT> a, std::span<const RECT> b, std::vector<RECT>& out,
               RegionOp op) {
  switch (op) {
    case RegionOp::Or: return BandOp(a, b, out, UnionSpans);
    case RegionOp::And: return BandOp(a, b, out, EdgeSpans<KeepAnd>);
    case RegionOp::Xor: return BandOp(a, b, out, EdgeSpans<KeepXor>);
    case RegionOp::Diff: return BandOp(a, b, out, EdgeSpans<KeepDiff>);
  }
}

}  // namespace

// Union of rectangles sorted by (top, left): a greedy pass appends all it can, the rest
// is split in halves, built the same way and merged in, so any input costs
// O(n log n) and scan-ordered input O(n).
std::vector<RECT> UnionOfSorted(std::span<const RECT> rects) {
  Region acc;
  if (rects.size() <= 16) {
    for (const RECT& r : rects) acc.UnionRect(r);
    acc.Settle();
    return std::move(acc.rects_);
  }
  std::vector<RECT> rest;
  for (const RECT& r : rects) {
    if (IsEmptyRect(r)) continue;
    if (acc.rects_.empty())
      acc.rects_.push_back(r);
    else if (!acc.TryAppend(r))
      rest.push_back(r);
  }
  acc.CloseOpenBand();
  if (rest.empty()) return std::move(acc.rects_);
  const std::size_t mid = rest.size() / 2;
  const std::span<const RECT> all(rest);
  std::vector<RECT> lower = UnionOfSorted(all.first(mid));
  std::vector<RECT> upper = UnionOfSorted(all.subspan(mid));
  std::vector<RECT> both, out;
  BandOp(lower, upper, both, UnionSpans);
  BandOp(acc.rects_, both, out, UnionSpans);
  return out;
}

void Region::SetEmpty() {
  rects_.clear();
  pending_.clear();
  openBand_ = prevBand_ = npos;
  hasWitness_ = false;
  extents_ = {0, 0, 0, 0};
}

void Region::SetRect(const RECT& r) {
  SetEmpty();
  if (IsEmptyRect(r)) return;
  rects_.push_back(r);
  extents_ = r;
}

void Region::Trim() {
  if (rects_.capacity() > 64) {
    if (rects_.empty() && rects_.capacity() > g_spare.capacity() &&
        rects_.capacity() <= kSpareMax) {
      g_spare.swap(rects_);
      g_spare.clear();
    }
    std::vector<RECT>(rects_).swap(rects_);
  }
  if (pending_.capacity() > 64) std::vector<RECT>(pending_).swap(pending_);
}

void Region::ReleaseSpareMemory() { std::vector<RECT>().swap(g_spare); }

// rects_ is full: move to the spare buffer when it is large enough, else double.
void Region::GrowRects() {
  const std::size_t size = rects_.size();
  if (g_spare.capacity() >= 2 * size + 2) {
    g_spare.assign(rects_.begin(), rects_.end());
    rects_.swap(g_spare);
    std::vector<RECT>().swap(g_spare);
  } else {
    rects_.reserve(2 * size + 2);
  }
}

// Appends `r` when it lies below the last band, or to the right within it (touching or
// overlapping the last rectangle extends it). Needs an empty pending list.
bool Region::TryAppend(const RECT& r) {
  RECT& last = rects_.back();
  if (r.top >= last.bottom) {
    const std::size_t lastStart = CloseOpenBand();
    prevBand_ = lastStart;
    openBand_ = rects_.size();
    if (rects_.size() == rects_.capacity()) GrowRects();
    rects_.push_back(r);
    return true;
  }
  if (r.top != last.top || r.bottom != last.bottom || r.left < last.left) return false;
  if (r.left <= last.right) {
    if (r.right <= last.right) return true;
    last.right = r.right;
  } else {
    if (rects_.size() == rects_.capacity()) GrowRects();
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
  const std::size_t start = openBand_;
  openBand_ = npos;
  if (start == 0) return 0;
  const std::size_t prev = prevBand_ != npos ? prevBand_ : BandStartBefore(rects_, start);
  prevBand_ = npos;
  return Coalesce(rects_, prev, start);
}

void Region::Settle() const {
  if (pending_.empty()) {
    CloseOpenBand();
    return;
  }
  std::sort(pending_.begin(), pending_.end(), [](const RECT& a, const RECT& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  const std::vector<RECT> added = UnionOfSorted(pending_);
  std::vector<RECT> out;
  BandOp(rects_, added, out, UnionSpans);
  rects_.swap(out);
  pending_.clear();
  if (pending_.capacity() > 4096) pending_.shrink_to_fit();
  openBand_ = prevBand_ = npos;
}

void Region::MergeRect(const RECT& r) {
  std::vector<RECT> out;
  BandOp(rects_, std::span<const RECT>(&r, 1), out, UnionSpans);
  rects_.swap(out);
  openBand_ = prevBand_ = npos;
}

void Region::UnionRectSlow(const RECT& r) {
  if (IsEmptyRect(r)) return;
  if (IsEmpty()) {
    SetRect(r);
    return;
  }
  if (hasWitness_ && HasPixel(r, witnessX_, witnessY_)) hasWitness_ = false;
  // r covers everything so far: the region becomes r.
  if (Covers(r, extents_)) {
    SetRect(r);
    return;
  }
  if (pending_.empty()) {
    // A single rectangle that already holds r: nothing changes.
    if (rects_.size() == 1 && Covers(rects_[0], r)) return;
    extents_ = BoundingUnion(extents_, r);
    // Below the last band or to its right: the common, scan-ordered case.
    if (TryAppend(r)) return;
    // Small region: merge now, it is cheap.
    if (rects_.size() <= kDirectMergeMax) {
      MergeRect(r);
      return;
    }
  } else {
    extents_ = BoundingUnion(extents_, r);
  }
  // Large region, rectangle out of order: merge later, in bulk. The bulk merge settles
  // the last band too, so no band is open while rectangles wait.
  openBand_ = prevBand_ = npos;
  pending_.push_back(r);
  if (pending_.size() > rects_.size()) Settle();
}

void Region::CopyFrom(const Region& other) {
  if (this == &other) return;
  other.Settle();
  rects_ = other.rects_;
  pending_.clear();
  openBand_ = prevBand_ = npos;
  hasWitness_ = other.hasWitness_;
  witnessX_ = other.witnessX_;
  witnessY_ = other.witnessY_;
  extents_ = other.extents_;
}

void Region::Assign(std::vector<RECT>&& rects) {
  rects_ = std::move(rects);
  pending_.clear();
  openBand_ = prevBand_ = npos;
  hasWitness_ = false;
  if (rects_.empty()) {
    extents_ = {0, 0, 0, 0};
    return;
  }
  RECT e{kMax, rects_.front().top, kMin, rects_.back().bottom};
  for (const RECT& r : rects_) {
    e.left = std::min(e.left, r.left);
    e.right = std::max(e.right, r.right);
  }
  extents_ = e;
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
    if (aRect && Covers(a.rects_[0], b.extents_)) return CopyFrom(a);
    if (bRect && Covers(b.rects_[0], a.extents_)) return CopyFrom(b);
    // Adding one rectangle to this region: append or park it.
    if (this == &a && bRect) return UnionRect(b.rects_[0]);
    if (this == &b && aRect) return UnionRect(a.rects_[0]);
  }
  a.Settle();
  b.Settle();
  std::vector<RECT> out;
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
  auto band = std::partition_point(rects_.begin(), rects_.end(),
                                   [y](const RECT& r) { return r.bottom <= y; });
  if (band == rects_.end() || band->top > y) return false;
  const auto end = std::find_if(band, rects_.end(), [&](const RECT& r) { return r.top != band->top; });
  auto span = std::partition_point(band, end, [x](const RECT& r) { return r.right <= x; });
  return span != end && span->left <= x;
}

bool Region::operator==(const Region& other) const {
  const auto a = Rects(), b = other.Rects();
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RECT& p, const RECT& q) {
    return p.left == q.left && p.top == q.top && p.right == q.right && p.bottom == q.bottom;
  });
}

bool Region::self_check() const {
  Settle();
  if (!pending_.empty() || openBand_ != npos) return false;
  const std::span<const RECT> v(rects_);
  if (v.empty()) return extents_.left == 0 && extents_.top == 0 && extents_.right == 0 &&
                        extents_.bottom == 0 && !hasWitness_;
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
      if (v[i].top == v[i - 1].bottom && j - i == i - prevStart &&
          SameSpans(&v[prevStart], &v[i], j - i))
        return false;  // equal touching bands not merged
    }
    prevStart = i;
    i = j;
  }
  if (box.left != extents_.left || box.top != extents_.top || box.right != extents_.right ||
      box.bottom != extents_.bottom)
    return false;
  if (hasWitness_ && (!HasPixel(extents_, witnessX_, witnessY_) || Contains(witnessX_, witnessY_)))
    return false;
  return true;
}

}  // namespace win32
