#include "platform/win32/Gdi.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/win32/Region.h"

namespace win32 {
namespace {

// Region handles carry bit 30 and no higher bit, so they never equal a window handle
// (counted up from 0x10000) or the small handles of other kinds; the low 30 bits count
// up and are not reused until they wrap.
constexpr std::uint32_t kTag = 0x40000000u;
constexpr std::uint32_t kSeqMask = 0x3FFFFFFFu;
// Set in a slot's id while the region is exactly its `rect` (no rectangle list yet).
// No handle has this bit, so comparing an id with `handle ^ kPlain` checks the handle
// and the plain state at once.
constexpr std::uint32_t kPlain = 0x80000000u;
constexpr std::size_t kMaxLive = std::size_t{1} << 20;
// A count that meets a taken slot is skipped on the slow path; while the builder's
// destination lives, one run in kInitialSlots does, so the first table is not tiny (8 KB).
constexpr std::uint32_t kInitialSlots = 256;

std::uint32_t Bits(HANDLE h) { return static_cast<std::uint32_t>(h); }

// One region handle's place, 32 bytes so the table stays dense. `key` holds the id in
// its low half and the owning window in its high half, so one 64-bit compare tells
// "this handle, not plain, no owner" (the builder's destination) apart from all else.
// A free slot's key is 0: it lacks kTag, and the only handle it could match, 0, always
// looks at slot 0, which is never free.
// The rectangle is on a 16-byte boundary: written in one store by a create and read
// field by field by the combine right after, which is slow when the store straddles.
struct alignas(32) Slot {
  std::uint64_t key = 0;
  Region* region = nullptr;  // the rectangle list while not plain, else nullptr (owned)
  RECT rect{};               // the region while plain

  std::uint32_t Id() const { return static_cast<std::uint32_t>(key); }
  HWND Owner() const { return static_cast<HWND>(static_cast<std::uint32_t>(key >> 32)); }
  bool Plain() const { return (Id() & kPlain) != 0; }
  bool Live() const { return (Id() & kTag) != 0; }
  void SetOwner(HWND w) { key = Id() | std::uint64_t{Bits(w)} << 32; }
};
static_assert(sizeof(Slot) == 32);

constexpr std::uint64_t kFreeKey = 0;
// Slot 0 is never a region's: it looks taken, so no count uses it, and no handle finds
// it (its id names slot 1). A failed create writes its rectangle there, so the create
// path stores to the handle's slot without a branch.
constexpr std::uint64_t kSpareKey = kTag | kPlain | 1u;

// A handle picks its slot by its low bits: a new handle takes the next count whose slot
// is free, so a lookup is one index and one compare. Growing the table keeps every
// live handle on a slot of its own (a longer mask still tells them apart).
// The table's own counters and mask have a type of their own: no store of a slot's key
// (std::uint64_t) or of a rectangle (std::int32_t) can change them, so the compiler
// keeps them in registers across the builder's calls.
using Count = unsigned long long;

class RegionTable {
 public:
  constexpr explicit RegionTable(Slot* initial) : base_(initial) {}

  Slot& At(HRGN h) { return base_[Bits(h) & mask_]; }
  Slot* Find(HRGN h) {
    Slot& s = At(h);
    return (s.Id() & ~kPlain) == Bits(h) ? &s : nullptr;
  }

  // The handle of a new region when the next count's slot is free and the table has
  // room; else 0 (Reserve then looks further). Room is one compare: limit_ is the count
  // at which the live regions reach growAt_, and each free moves it up by one, so
  // create and delete each move one counter of their own. The caller fills the slot.
  HRGN TryReserve() {
    const Count next = next_;
    const HRGN h = static_cast<HRGN>(kTag | (std::uint32_t(next) & kSeqMask));
    if (next >= limit_ || At(h).Live()) [[unlikely]]
      return 0;
    next_ = next + 1;
    return h;
  }

  HRGN Reserve() {
    if (Live() >= growAt_ && !Grow()) return 0;
    // Counts whose slot is taken are skipped; they are no regions.
    while (base_[std::uint32_t(next_) & mask_].Live()) {
      ++next_;
      ++limit_;
    }
    return TryReserve();
  }

  // Makes the slot of a reserved handle the plain region of `r`; for h == 0 (nothing
  // reserved) writes the spare slot 0, which no handle finds. Found from the handle
  // exactly as the calls that take it find it, so once create, combine and delete are
  // inlined into one loop the compiler sees one slot and keeps its key and rectangle in
  // registers.
  void Fill(HRGN h, const RECT& r) {
    Slot& s = At(h);
    s.key = h != 0 ? std::uint64_t{Bits(h) | kPlain} : kSpareKey;
    s.rect = r;
  }

  // Frees the slot of `h`, known to be plain (so never the hot destination).
  void FreePlain(Slot& s) {
    s.key = kFreeKey;
    ++limit_;
  }

  [[gnu::noinline]] void Free(Slot& s) {
    ForgetHot(s);
    delete s.region;
    s.region = nullptr;
    s.key = kFreeKey;
    ++limit_;
  }

  // The rectangle list of a slot, made from its rectangle when it is plain.
  Region& Full(Slot& s) {
    if (s.Plain()) [[unlikely]]
      MakeFull(s);
    return *s.region;
  }

  // Makes `s` the plain region of `r`.
  void SetPlain(Slot& s, const RECT& r) {
    ForgetHot(s);
    delete s.region;
    s.region = nullptr;
    s.key |= kPlain;
    s.rect = r;
  }

  // The builder's destination: a region with a rectangle list and no owner, found by
  // its handle alone while it stays so. Set by a slow union into it; forgotten when the
  // slot is freed, made plain or given to a window.
  void MakeHot(const Slot& s) {
    if (!s.Plain() && s.Owner() == 0) {
      hotHandle_ = s.Id();
      hotRegion_ = s.region;
    }
  }
  void ForgetHot(const Slot& s) {
    if (hotHandle_ == s.Id()) hotHandle_ = kNoHot;
  }
  // Whether `h` is the hot region's handle; hotRegion_ is then that region.
  bool IsHot(HRGN h) const { return hotHandle_ == Bits(h); }
  Region& HotRegion() const { return *hotRegion_; }

  std::size_t Live() const { return std::size_t(growAt_ - (limit_ - next_)); }

 private:
  // No handle has this value (handles carry kTag).
  static constexpr Count kNoHot = 0;

  [[gnu::noinline]] void MakeFull(Slot& s) {
    s.region = new Region(s.rect);
    s.key &= ~std::uint64_t{kPlain};
  }

  // Doubles the table while at most half of it is in use.
  [[gnu::noinline, gnu::cold]] bool Grow() {
    const std::size_t live = Live();
    if (live >= kMaxLive) return false;
    const std::size_t size = (std::size_t{mask_} + 1) * 2;
    std::vector<Slot> bigger(size);
    bigger[0].key = kSpareKey;  // the others are free (kFreeKey)
    for (std::size_t i = 1; i <= mask_; ++i)
      if (base_[i].Live()) bigger[base_[i].Id() & (size - 1)] = base_[i];
    slots_.swap(bigger);
    base_ = slots_.data();
    mask_ = static_cast<std::uint32_t>(size - 1);
    limit_ += size / 2 - growAt_;
    growAt_ = size / 2;
    return true;
  }

  std::vector<Slot> slots_;
  Slot* base_;  // the initial slots until the table first grows, then slots_
  Count mask_ = kInitialSlots - 1;
  Count growAt_ = kInitialSlots / 2;  // live regions that fit before the table grows
  // The two counters the builder's calls move on every run sit on lines of their own:
  // two counters read and written in one loop within a few bytes of each other make
  // some processors wait for each store to be written before the next read (about ten
  // times slower than counters apart).
  alignas(64) Count next_ = 1;  // the next count to hand out (0 never is)
  // next_ + growAt_ - live: counts handed out, skipped or freed move it.
  alignas(64) Count limit_ = kInitialSlots / 2 + 1;
  alignas(64) Count hotHandle_ = kNoHot;
  Region* hotRegion_ = nullptr;
};

// The first slots live apart from the table's own fields, so the compiler can tell that
// writing a slot never changes the table's counters.
struct InitialSlots {
  constexpr InitialSlots() {
    slots[0].key = kSpareKey;  // the others are free (kFreeKey)
  }
  Slot slots[kInitialSlots];
};
constinit InitialSlots g_initialSlots;
constinit RegionTable g_table(g_initialSlots.slots);
RegionTable& Table() { return g_table; }

int KindCode(const Region& r) { return static_cast<int>(r.Kind()); }

int KindCode(const Slot& s) {
  if (s.Plain())
    return s.rect.left < s.rect.right && s.rect.top < s.rect.bottom ? SIMPLEREGION : NULLREGION;
  return KindCode(*s.region);
}

[[gnu::noinline]] HRGN ReserveSlow() { return Table().Reserve(); }

[[gnu::noinline]] int CombineRgnSlow(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int mode) {
  auto& t = Table();
  Slot* dest = t.Find(hrgnDest);
  if (!dest || dest->Owner() != 0) return ERROR;
  // One rectangle into the destination: the builder's step.
  if (mode == RGN_OR && hrgnSrc1 == hrgnDest && hrgnSrc2 != hrgnDest) {
    Slot* b = t.Find(hrgnSrc2);
    if (!b) return ERROR;
    if (b->Plain()) {
      Region& d = t.Full(*dest);
      t.MakeHot(*dest);
      d.UnionRect(b->rect);
      return KindCode(d);
    }
  }
  if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
  Slot* a = hrgnSrc1 == hrgnDest ? dest : t.Find(hrgnSrc1);
  if (!a) return ERROR;
  if (mode == RGN_COPY) {
    if (a != dest) {
      if (a->Plain())
        t.SetPlain(*dest, a->rect);
      else
        t.Full(*dest) = *a->region;
    }
    return KindCode(*dest);
  }
  Slot* b = hrgnSrc2 == hrgnDest ? dest : t.Find(hrgnSrc2);
  if (!b) return ERROR;
  if (mode == RGN_OR && b == dest && a != dest && a->Plain()) {
    Region& d = t.Full(*dest);
    d.UnionRect(a->rect);
    return KindCode(d);
  }
  static constexpr RegionOp kOps[] = {RegionOp::And, RegionOp::Or, RegionOp::Xor, RegionOp::Diff};
  const Region& ra = t.Full(*a);
  const Region& rb = t.Full(*b);
  Region& d = t.Full(*dest);
  d.Combine(ra, rb, kOps[mode - RGN_AND]);
  return KindCode(d);
}

[[gnu::noinline]] BOOL DeleteObjectSlow(HGDIOBJ hObject) {
  auto& t = Table();
  Slot* slot = t.Find(hObject);
  if (!slot || slot->Owner() != 0) return FALSE;
  t.Free(*slot);
  return TRUE;
}

}  // namespace

// The three calls below have a short path without calls for the builder's
// create-combine-delete per run, and a slow path for everything else. With link-time
// optimisation the short paths are inlined into the caller's loop (always_inline; a
// build without it calls them, which is what the attribute warning is about).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
[[gnu::always_inline]] HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto& t = Table();
  RECT r{left, top, right, bottom};
  HRGN h = 0;
  if (left <= right && top <= bottom) [[likely]]
    h = t.TryReserve();
  if (h == 0) [[unlikely]] {
    // Masked to what a handle can be, so the compiler knows the top bit is clear on
    // both paths and folds the combine's and delete's checks of this slot.
    h = ReserveSlow() & static_cast<HRGN>(kTag | kSeqMask);
    r = {std::min(left, right), std::min(top, bottom), std::max(left, right),
         std::max(top, bottom)};
  }
  t.Fill(h, r);
  return h;
}

[[gnu::always_inline]] int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int mode) {
  auto& t = Table();
  if (mode == RGN_OR && hrgnSrc1 == hrgnDest) {
    // One compare each: the hot destination (a rectangle list with no owner), and a
    // plain source (so the two differ). Two rectangles then share the last band: complex.
    Slot& b = t.At(hrgnSrc2);
    if (t.IsHot(hrgnDest) && b.Id() == (Bits(hrgnSrc2) ^ kPlain)) [[likely]] {
      Region& d = t.HotRegion();
      if (d.TryAppendRight(b.rect) || d.TryPark(b.rect)) [[likely]]
        return COMPLEXREGION;
      return static_cast<int>(d.UnionRectKind(b.rect));
    }
  }
  return CombineRgnSlow(hrgnDest, hrgnSrc1, hrgnSrc2, mode);
}

[[gnu::always_inline]] BOOL DeleteObject(HGDIOBJ hObject) {
  auto& t = Table();
  Slot& s = t.At(hObject);
  // A plain region with no owner.
  if (s.key == std::uint64_t{Bits(hObject) ^ kPlain}) [[likely]] {
    t.FreePlain(s);
    return TRUE;
  }
  return DeleteObjectSlow(hObject);
}

#pragma GCC diagnostic pop

int GetRgnBox(HRGN hrgn, RECT* rect) {
  auto& t = Table();
  Slot* slot = t.Find(hrgn);
  if (!slot || !rect) return ERROR;
  const Region& r = t.Full(*slot);
  *rect = r.Box();
  return KindCode(r);
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
  auto& t = Table();
  Slot* slot = t.Find(hrgn);
  return slot && t.Full(*slot).Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN hrgn, const RECT* rect) {
  auto& t = Table();
  Slot* slot = t.Find(hrgn);
  if (!slot || !rect) return FALSE;
  const RECT r{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
               std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
  return t.Full(*slot).Intersects(r) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  auto& t = Table();
  Slot* a = t.Find(hrgn1);
  Slot* b = t.Find(hrgn2);
  return a && b && t.Full(*a) == t.Full(*b) ? TRUE : FALSE;
}

std::span<const RECT> RegionRects(HRGN hrgn) {
  auto& t = Table();
  Slot* slot = t.Find(hrgn);
  return slot ? t.Full(*slot).Rects() : std::span<const RECT>{};
}

const Region* LookupRegion(HRGN hrgn) {
  auto& t = Table();
  Slot* slot = t.Find(hrgn);
  return slot ? &t.Full(*slot) : nullptr;
}

std::size_t LiveRegionCount() { return Table().Live(); }

HWND RegionOwner(HRGN hrgn) {
  Slot* slot = Table().Find(hrgn);
  return slot ? slot->Owner() : 0;
}

BOOL ClaimRegion(HRGN hrgn, HWND hWnd) {
  Slot* slot = Table().Find(hrgn);
  if (!slot || hWnd == 0 || (slot->Owner() != 0 && slot->Owner() != hWnd)) return FALSE;
  Table().ForgetHot(*slot);
  slot->SetOwner(hWnd);
  return TRUE;
}

void FreeWindowOwnedRegion(HRGN hrgn, HWND hWnd) {
  auto& t = Table();
  Slot* slot = t.Find(hrgn);
  if (slot && hWnd != 0 && slot->Owner() == hWnd) t.Free(*slot);
}

}  // namespace win32
