// The region calls on arbitrary programs of operations, against a pixel oracle. The
// input is read as a list of operations on four region handles: make a rectangle, add
// runs the way the builder does (create, combine, delete; in scan order, reversed or
// shuffled), combine two regions with any mode, copy, delete and make again, and the
// queries. After every operation each live region must hold exactly the pixels the
// oracle holds (painted from its rectangle list, and asked pixel by pixel), keep every
// invariant of the engine (SelfCheck), and report the oracle's kind and bounding box.
// All coordinates are offset by an origin taken from the input, so rectangles anywhere
// in the 32-bit range (negative ones too) are tried.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "platform/win32/Gdi.h"
#include "platform/win32/Region.h"

namespace {

using namespace win32;

constexpr int kSide = 48;  // the oracle's grid, kSide x kSide pixels
constexpr int kHandles = 4;
// One 64-bit mask per row: the set operations, counts and boxes are a few instructions.
struct Pixels {
  std::array<std::uint64_t, kSide> rows{};
  bool operator==(const Pixels&) const = default;
  bool none() const {
    return std::all_of(rows.begin(), rows.end(), [](std::uint64_t r) { return r == 0; });
  }
  bool test(int x, int y) const { return rows[std::size_t(y)] >> x & 1; }
  template <class F>
  static Pixels Zip(const Pixels& a, const Pixels& b, F f) {
    Pixels out;
    for (std::size_t y = 0; y < a.rows.size(); ++y) out.rows[y] = f(a.rows[y], b.rows[y]);
    return out;
  }
};

[[noreturn]] void Fail(const char* what, int slot) {
  std::fprintf(stderr, "region oracle mismatch: %s (handle %d)\n", what, slot);
  std::abort();
}

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  bool More() const { return p_ != end_; }
  std::uint8_t Byte() { return p_ != end_ ? *p_++ : 0; }
  std::uint32_t Word() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return v;
  }
  // A grid coordinate 0..kSide.
  int Coord() { return Byte() % (kSide + 1); }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

struct Model {
  HRGN handle = 0;
  Pixels px;
};

class Program {
 public:
  Program(LONG ox, LONG oy) : ox_(ox), oy_(oy) {}
  ~Program() {
    for (Model& m : models_)
      if (m.handle != 0 && !DeleteObject(m.handle)) Fail("delete at the end", -1);
  }

  void Run(Reader& in) {
    for (int steps = 0; in.More() && steps < 200; ++steps) {
      const std::uint8_t op = in.Byte();
      const int slot = (op >> 4) % kHandles;
      switch (op % 8) {
        case 0: MakeRect(slot, in); break;
        case 1: AddRuns(slot, in); break;
        case 2: CombineWith(slot, in); break;
        case 3: Remove(slot); break;
        case 4: Query(slot, in); break;
        case 5: AddRect(slot, in); break;
        case 6: AddRunsSwapped(slot, in); break;
        default: Compare(slot, in); break;
      }
      CheckAll();
    }
  }

 private:
  RECT At(int l, int t, int r, int b) const { return {ox_ + l, oy_ + t, ox_ + r, oy_ + b}; }

  static void Paint(Pixels& px, int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (l < 0 || t < 0 || r > kSide || b > kSide) Fail("painting outside the grid", -1);
    const std::uint64_t span = ((std::uint64_t{1} << (r - l)) - 1) << l;
    for (int y = t; y < b; ++y) px.rows[std::size_t(y)] |= span;
  }

  HRGN& Ensure(int slot) {
    Model& m = models_[std::size_t(slot)];
    if (m.handle == 0) {
      m.handle = CreateRectRgn(ox_, oy_, ox_, oy_);
      if (m.handle == 0) Fail("create", slot);
      m.px = {};
    }
    return m.handle;
  }

  void MakeRect(int slot, Reader& in) {
    Remove(slot);
    const int l = in.Coord(), t = in.Coord(), r = in.Coord(), b = in.Coord();
    const RECT q = At(l, t, r, b);
    Model& m = models_[std::size_t(slot)];
    m.handle = CreateRectRgn(q.left, q.top, q.right, q.bottom);
    if (m.handle == 0) Fail("create", slot);
    m.px = {};
    Paint(m.px, l, t, r, b);
  }

  // One builder step: a temporary rectangle joined into the region and deleted.
  void Join(int slot, int l, int t, int r, int b) {
    const HRGN h = Ensure(slot);
    const RECT q = At(l, t, r, b);
    const HRGN run = CreateRectRgn(q.left, q.top, q.right, q.bottom);
    if (run == 0) Fail("create run", slot);
    Model& m = models_[std::size_t(slot)];
    Paint(m.px, l, t, r, b);
    const int kind = CombineRgn(h, h, run, RGN_OR);
    if (kind != KindOf(m.px)) Fail("kind after a join", slot);
    if (!DeleteObject(run)) Fail("delete run", slot);
  }

  void AddRect(int slot, Reader& in) {
    const int l = in.Coord(), t = in.Coord(), r = in.Coord(), b = in.Coord();
    Join(slot, l, t, r, b);
  }

  // Runs of a pattern of rows (each row's shape pixels from input bits), joined in
  // scan order, in reverse or shuffled: the append path, parking and bulk merges.
  void AddRuns(int slot, Reader& in) {
    const int rows = 1 + in.Byte() % kSide;
    const int top = in.Coord() % kSide;
    const std::uint8_t order = in.Byte();
    std::vector<RECT> runs;
    for (int y = top; y < std::min(kSide, top + rows); ++y) {
      const std::uint64_t bits = std::uint64_t(in.Word()) << 32 | in.Word();
      for (int x = 0; x < kSide;) {
        if (!(bits >> x & 1)) {
          ++x;
          continue;
        }
        int end = x;
        while (end < kSide && (bits >> end & 1)) ++end;
        runs.push_back({x, y, end, y + 1});
        x = end;
      }
    }
    if (order % 3 == 1) std::reverse(runs.begin(), runs.end());
    if (order % 3 == 2) std::shuffle(runs.begin(), runs.end(), std::minstd_rand(order));
    for (const RECT& r : runs) Join(slot, r.left, r.top, r.right, r.bottom);
  }

  // Runs given with their edges swapped, and runs of width 0.
  void AddRunsSwapped(int slot, Reader& in) {
    const int n = in.Byte() % 16;
    for (int i = 0; i < n; ++i) {
      const int x = in.Coord(), y = in.Coord() % kSide, w = in.Byte() % 8;
      Join(slot, std::min(kSide, x + w), y + 1, x, y);
    }
  }

  void CombineWith(int slot, Reader& in) {
    const int a = in.Byte() % kHandles, b = in.Byte() % kHandles;
    const int mode = RGN_AND + in.Byte() % 5;
    Ensure(slot);
    Ensure(a);
    Ensure(b);
    const Pixels pa = models_[std::size_t(a)].px, pb = models_[std::size_t(b)].px;
    Pixels want;
    switch (mode) {
      case RGN_AND: want = Pixels::Zip(pa, pb, [](auto p, auto q) { return p & q; }); break;
      case RGN_OR: want = Pixels::Zip(pa, pb, [](auto p, auto q) { return p | q; }); break;
      case RGN_XOR: want = Pixels::Zip(pa, pb, [](auto p, auto q) { return p ^ q; }); break;
      case RGN_DIFF: want = Pixels::Zip(pa, pb, [](auto p, auto q) { return p & ~q; }); break;
      default: want = pa; break;  // RGN_COPY
    }
    Model& d = models_[std::size_t(slot)];
    const int kind =
        CombineRgn(d.handle, models_[std::size_t(a)].handle, models_[std::size_t(b)].handle, mode);
    d.px = want;
    if (kind != KindOf(want)) Fail("kind after a combine", slot);
  }

  void Remove(int slot) {
    Model& m = models_[std::size_t(slot)];
    if (m.handle == 0) return;
    if (!DeleteObject(m.handle)) Fail("delete", slot);
    if (DeleteObject(m.handle)) Fail("deleted twice", slot);
    m.handle = 0;
  }

  void Query(int slot, Reader& in) {
    const HRGN h = Ensure(slot);
    const Pixels& px = models_[std::size_t(slot)].px;
    const int l = in.Coord(), t = in.Coord(), r = in.Coord(), b = in.Coord();
    Pixels box;
    Paint(box, l, t, r, b);
    const RECT q = At(l, t, r, b);
    const Pixels common = Pixels::Zip(px, box, [](auto p, auto q) { return p & q; });
    if ((RectInRegion(h, &q) != FALSE) != !common.none()) Fail("RectInRegion", slot);
    const int x = l % kSide, y = t % kSide;
    if ((PtInRegion(h, ox_ + x, oy_ + y) != FALSE) != px.test(x, y)) Fail("PtInRegion", slot);
  }

  void Compare(int slot, Reader& in) {
    const int other = in.Byte() % kHandles;
    const HRGN a = Ensure(slot), b = Ensure(other);
    const bool same = models_[std::size_t(slot)].px == models_[std::size_t(other)].px;
    if ((EqualRgn(a, b) != FALSE) != same) Fail("EqualRgn", slot);
  }

  // NULLREGION, SIMPLEREGION (the pixels fill their box) or COMPLEXREGION.
  static int KindOf(const Pixels& px) {
    if (px.none()) return NULLREGION;
    std::uint64_t all = 0, first = 0;
    int rows = 0, lastRow = -1, firstRow = -1;
    for (int y = 0; y < kSide; ++y) {
      const std::uint64_t row = px.rows[std::size_t(y)];
      if (row == 0) continue;
      if (firstRow < 0) firstRow = y, first = row;
      if (row != first) return COMPLEXREGION;
      all |= row;
      lastRow = y;
      ++rows;
    }
    // Equal rows with no row missing between, each one unbroken span.
    const bool span = ((all >> std::countr_zero(all)) & ((all >> std::countr_zero(all)) + 1)) == 0;
    return rows == lastRow - firstRow + 1 && span ? SIMPLEREGION : COMPLEXREGION;
  }

  void CheckAll() const {
    for (int i = 0; i < kHandles; ++i) {
      const Model& m = models_[std::size_t(i)];
      if (m.handle == 0) continue;
      const Region* region = LookupRegion(m.handle);
      if (!region) Fail("lookup", i);
      // Before anything settles the region: the unsettled state must be sound too.
      if (!region->SelfCheck()) Fail("SelfCheck before reading", i);
      RECT box{};
      const int kind = GetRgnBox(m.handle, &box);
      if (kind != KindOf(m.px)) Fail("kind", i);
      Pixels got;
      for (const RECT& q : RegionRects(m.handle)) {
        if (q.left < ox_ || q.top < oy_ || q.right > ox_ + kSide || q.bottom > oy_ + kSide)
          Fail("rectangle outside the grid", i);
        Paint(got, q.left - ox_, q.top - oy_, q.right - ox_, q.bottom - oy_);
      }
      if (got != m.px) Fail("pixels", i);
      if (!region->SelfCheck()) Fail("SelfCheck after reading", i);
      if (!m.px.none()) {
        Pixels boxPx;
        Paint(boxPx, box.left - ox_, box.top - oy_, box.right - ox_, box.bottom - oy_);
        const Pixels outside = Pixels::Zip(m.px, boxPx, [](auto p, auto q) { return p & ~q; });
        if (!outside.none()) Fail("pixel outside the box", i);
        // The box is tight: each of its edges touches a pixel of the region.
        const RECT edges[] = {{box.left, box.top, box.left + 1, box.bottom},
                              {box.right - 1, box.top, box.right, box.bottom},
                              {box.left, box.top, box.right, box.top + 1},
                              {box.left, box.bottom - 1, box.right, box.bottom}};
        for (const RECT& e : edges)
          if (!RectInRegion(m.handle, &e)) Fail("box not tight", i);
      } else if (box.left != 0 || box.top != 0 || box.right != 0 || box.bottom != 0) {
        Fail("box of the empty region", i);
      }
    }
  }

  LONG ox_, oy_;
  std::array<Model, kHandles> models_{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  // The origin: any place where the grid fits in 32-bit coordinates.
  constexpr std::int64_t kLow = std::numeric_limits<LONG>::min();
  constexpr std::int64_t kSpan = std::int64_t{std::numeric_limits<LONG>::max()} - kSide - kLow;
  const std::uint8_t where = in.Byte();
  LONG ox = 0, oy = 0;
  if (where & 1) ox = LONG(kLow + std::int64_t(in.Word()) % kSpan);
  if (where & 2) oy = LONG(kLow + std::int64_t(in.Word()) % kSpan);
  const std::size_t live = LiveRegionCount();
  {
    Program program(ox, oy);
    program.Run(in);
  }
  if (LiveRegionCount() != live) Fail("handles left over", -1);
  return 0;
}
