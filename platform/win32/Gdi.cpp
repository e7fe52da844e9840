#include "platform/win32/Gdi.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/win32/Region.h"

namespace win32 {
namespace {

// Region handles carry bit 30 and no higher bit, so they never equal a window handle
// (counted up from 0x10000) or the small handles of other kinds; the low 30 bits count
// up and are not reused until they wrap.
constexpr std::uint32_t kTag = 0x40000000u;
constexpr std::uint32_t kSeqMask = 0x3FFFFFFFu;
// Set in a slot's id while the region is exactly its `rect` (no rectangle list yet),
// and in the fresh record's id while its region lives there. No handle has this bit, so
// comparing an id with `handle | kPlain` checks the handle and the state at once.
constexpr std::uint32_t kPlain = 0x80000000u;
constexpr std::size_t kMaxLive = std::size_t{1} << 20;
// A count that meets a taken slot is skipped on the slow path; while the builder's
// destination lives, one run in kInitialSlots does, so the first table is not tiny (8 KB).
constexpr std::uint32_t kInitialSlots = 256;

std::uint32_t Bits(HANDLE h) { return static_cast<std::uint32_t>(h); }

// One region handle's place, 32 bytes so the table stays dense. `key` holds the id in
// its low half and the owning window in its high half.
// A free slot's key is 0: it lacks kTag, and the only handle it could match, 0, always
// looks at slot 0, which is never free.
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
// it (its id names slot 1).
constexpr std::uint64_t kSpareKey = kTag | kPlain | 1u;

// The table's own fields have a type of their own: no store of a slot's key
// (std::uint64_t), a rectangle (std::int32_t) or a list pointer can change them, so the
// compiler keeps what it knows of them across the builder's calls.
using Count = unsigned long long;

// A handle as the fresh record compares it: widened with its sign, so a value with the
// top bit set never equals an id.
Count Wide(HANDLE h) { return static_cast<Count>(static_cast<std::int64_t>(h)); }

// A rectangle as the fresh record keeps it: two 8-byte words, (left, top) and (right,
// bottom). Written by a create and read back by the combine right after, each word in
// one store and one load (a load that matches its store exactly is served from it at
// once; one 16-byte store read back in parts waits until the store reaches the cache).
struct RectHalves {
  Count lo = 0, hi = 0;

  static RectHalves Of(LONG left, LONG top, LONG right, LONG bottom) {
    return {Word(left, top), Word(right, bottom)};
  }
  RECT Rect() const { return {Low(lo), High(lo), Low(hi), High(hi)}; }

 private:
  static Count Word(LONG low, LONG high) {
    return Count{static_cast<std::uint32_t>(low)} | Count{static_cast<std::uint32_t>(high)} << 32;
  }
  static LONG Low(Count w) { return static_cast<LONG>(static_cast<std::uint32_t>(w)); }
  static LONG High(Count w) { return static_cast<LONG>(static_cast<std::uint32_t>(w >> 32)); }
};

// A handle picks its slot by its low bits: a new handle takes the next count whose slot
// is free, so a lookup is one index and one compare. Growing the table keeps every
// live handle on a slot of its own (a longer mask still tells them apart).
//
// The newest region lives in the table's fresh record (id and rectangle) rather than in
// a slot, as long as it is plain, has no owner and nothing else is asked of the table:
// the builder's create, combine and delete of one run then read and write that one
// record, with no counter but its id. Any other call first places the fresh region in
// its slot (PlaceFresh), so everything else sees slots only.
class RegionTable {
 public:
  constexpr RegionTable(Slot* initial, std::uint64_t* taken) : base_(initial), taken_(taken) {}

  Slot& At(HRGN h) { return base_[Bits(h) & mask_]; }
  // The slot of `h`; callers place the fresh region first.
  Slot* Find(HRGN h) {
    Slot& s = At(h);
    return (s.Id() & ~kPlain) == Bits(h) ? &s : nullptr;
  }

  // The next count, as a handle; TryReserve tells whether it may be handed out at once:
  // the fresh record is free (a live id carries kPlain, so the sum passes every end)
  // and the count lies before freshEnd_, up to which every count's slot is known to be
  // free and the table to have room. Else Reserve looks further. The caller fills the
  // record.
  Count NextId() const { return freshId_ + 1; }
  bool TryReserve(Count next) const { return next < freshEnd_; }

  HRGN Reserve() {
    PlaceFresh();
    if (slotLive_ >= kMaxLive) return 0;
    const Count next = freshId_ + 1;
    if (next < freshEnd_) return static_cast<HRGN>(next);
    // Counts whose slot is taken are skipped; they are no regions.
    Count c = Following(freshId_);
    while (At(static_cast<HRGN>(c)).Live()) c = Following(c);
    // The free counts that follow, up to the next taken slot: at most one lap of the
    // table (the count one lap on shares this handle's slot; slot 0 is always taken) and
    // not past the last count.
    const Count lap = std::min<Count>(c + mask_ + 1, kLastId + 1);
    freshEnd_ = std::min<Count>(c + 1 + FreeRun((c + 1) & mask_), lap);
    return static_cast<HRGN>(c);
  }

  // Makes `h` (a reserved handle) the fresh region of the rectangle.
  void Fill(HRGN h, RectHalves r) {
    freshId_ = Wide(h) | kPlain;
    freshLo_ = r.lo;
    freshHi_ = r.hi;
  }
  bool IsFresh(HANDLE h) const { return freshId_ == (Wide(h) | kPlain); }
  RECT FreshRect() const { return RectHalves{freshLo_, freshHi_}.Rect(); }
  // Frees the fresh region `h`; its count stays, for the next create.
  void FreeFresh(HANDLE h) { freshId_ = Wide(h); }

  // Moves a live fresh region into its slot (free: the counts before freshEnd_ have
  // free slots), growing the table when it is half full.
  void PlaceFresh() {
    if ((freshId_ & kPlain) == 0) [[likely]]
      return;
    if (slotLive_ >= growAt_) Grow();
    const Count id = freshId_ & ~Count{kPlain};
    Slot& s = At(static_cast<HRGN>(id));
    Mark(id & mask_, true);
    s.key = id | kPlain;
    s.region = nullptr;
    s.rect = FreshRect();
    freshId_ = id;
    // The next region would be one too many: the next create takes the slow path.
    if (++slotLive_ >= kMaxLive) freshEnd_ = 0;
  }

  [[gnu::noinline]] void Free(Slot& s) {
    ForgetHot(s);
    delete s.region;
    s.region = nullptr;
    Mark(s.Id() & mask_, false);
    s.key = kFreeKey;
    --slotLive_;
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

  std::size_t Live() const { return std::size_t(slotLive_ + (freshId_ >> 31 & 1)); }

 private:
  // No handle has this value (handles carry kTag).
  static constexpr Count kNoHot = 0;
  static constexpr Count kLastId = kTag | kSeqMask;

  // The id after `id` (not live), wrapping within the handles' counts.
  static Count Following(Count id) { return kTag | ((id + 1) & kSeqMask); }

  // One bit per slot, set while the slot is taken, so the free slots ahead of a count
  // are found a word at a time.
  void Mark(Count i, bool taken) {
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    taken_[i / 64] = taken ? taken_[i / 64] | bit : taken_[i / 64] & ~bit;
  }
  // How many slots from `i` on (cyclically) are free; some slot (0) is always taken.
  Count FreeRun(Count i) const {
    const Count words = (mask_ + 1) / 64;
    Count w = i / 64;
    std::uint64_t bits = taken_[w] >> (i % 64);
    if (bits != 0) return Count(std::countr_zero(bits));
    Count run = 64 - i % 64;
    for (w = (w + 1) % words; taken_[w] == 0; w = (w + 1) % words) run += 64;
    return run + Count(std::countr_zero(taken_[w]));
  }

  [[gnu::noinline]] void MakeFull(Slot& s) {
    s.region = new Region(s.rect);
    s.key &= ~std::uint64_t{kPlain};
  }

  // Doubles the table (at most half of it is in use, and fewer than kMaxLive regions
  // live, so there is room). The free counts ahead are looked for again.
  [[gnu::noinline, gnu::cold]] void Grow() {
    const std::size_t size = (std::size_t{mask_} + 1) * 2;
    std::vector<Slot> bigger(size);
    std::vector<std::uint64_t> taken(size / 64);
    bigger[0].key = kSpareKey;  // the others are free (kFreeKey)
    taken[0] = 1;
    for (std::size_t i = 1; i <= mask_; ++i)
      if (base_[i].Live()) {
        const std::size_t j = base_[i].Id() & (size - 1);
        bigger[j] = base_[i];
        taken[j / 64] |= std::uint64_t{1} << (j % 64);
      }
    slots_.swap(bigger);
    takenWords_.swap(taken);
    base_ = slots_.data();
    taken_ = takenWords_.data();
    mask_ = static_cast<std::uint32_t>(size - 1);
    growAt_ = size / 2;
    freshEnd_ = 0;
  }

  // The fresh record: written by every create and delete of the builder's loop, read
  // by its combine. The id is the last count handed out, with kPlain while its region
  // lives here.
  alignas(64) Count freshId_ = kTag;
  Count freshLo_ = 0, freshHi_ = 0;  // the rectangle, as RectHalves
  // Read on every create, written only on the slow paths.
  alignas(64) Count freshEnd_ = 0;
  Slot* base_;  // the initial slots until the table first grows, then slots_
  Count mask_ = kInitialSlots - 1;
  Count hotHandle_ = kNoHot;
  Region* hotRegion_ = nullptr;
  // Regions in slots (the fresh one is not), and how many fit before the table grows.
  alignas(64) Count slotLive_ = 0;
  Count growAt_ = kInitialSlots / 2;
  std::vector<Slot> slots_;
  std::uint64_t* taken_;  // the initial bits until the table first grows, then takenWords_
  std::vector<std::uint64_t> takenWords_;
};

// The first slots live apart from the table's own fields, so the compiler can tell that
// writing a slot never changes the table's counters.
struct InitialSlots {
  constexpr InitialSlots() {
    slots[0].key = kSpareKey;  // the others are free (kFreeKey)
    taken[0] = 1;
  }
  Slot slots[kInitialSlots];
  std::uint64_t taken[kInitialSlots / 64]{};
};
constinit InitialSlots g_initialSlots;
constinit RegionTable g_table(g_initialSlots.slots, g_initialSlots.taken);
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
  t.PlaceFresh();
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
  t.PlaceFresh();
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
  const Count next = t.NextId();
  HRGN h = static_cast<HRGN>(next);
  if (!(left <= right && top <= bottom && t.TryReserve(next))) [[unlikely]] {
    h = ReserveSlow();
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (h == 0) return 0;
  }
  // Both paths fill the record the same way, so once inlined the compiler knows its id
  // at the combine and delete that follow.
  t.Fill(h, RectHalves::Of(left, top, right, bottom));
  return h;
}

[[gnu::always_inline]] int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int mode) {
  auto& t = Table();
  // One compare each: the hot destination (a rectangle list with no owner), and the
  // fresh region as the source (plain, so the two differ). Two rectangles then share
  // the last band: complex.
  // A source of 0 (a create that failed) goes to the slow path before the record is
  // looked at, so after an inlined create the compiler sees only the filled record here
  // and takes its rectangle from registers.
  if (mode == RGN_OR && hrgnSrc1 == hrgnDest && hrgnSrc2 != 0 && t.IsHot(hrgnDest) &&
      t.IsFresh(hrgnSrc2)) [[likely]] {
    Region& d = t.HotRegion();
    const RECT b = t.FreshRect();
    if (d.TryAppendRight(b) || d.TryPark(b)) [[likely]]
      return COMPLEXREGION;
    return static_cast<int>(d.UnionRectKind(b));
  }
  return CombineRgnSlow(hrgnDest, hrgnSrc1, hrgnSrc2, mode);
}

[[gnu::always_inline]] BOOL DeleteObject(HGDIOBJ hObject) {
  auto& t = Table();
  if (t.IsFresh(hObject)) [[likely]] {
    t.FreeFresh(hObject);
    return TRUE;
  }
  return DeleteObjectSlow(hObject);
}

#pragma GCC diagnostic pop

int GetRgnBox(HRGN hrgn, RECT* rect) {
  auto& t = Table();
  t.PlaceFresh();
  Slot* slot = t.Find(hrgn);
  if (!slot || !rect) return ERROR;
  const Region& r = t.Full(*slot);
  *rect = r.Box();
  return KindCode(r);
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
  auto& t = Table();
  t.PlaceFresh();
  Slot* slot = t.Find(hrgn);
  return slot && t.Full(*slot).Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN hrgn, const RECT* rect) {
  auto& t = Table();
  t.PlaceFresh();
  Slot* slot = t.Find(hrgn);
  if (!slot || !rect) return FALSE;
  const RECT r{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
               std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
  return t.Full(*slot).Intersects(r) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  auto& t = Table();
  t.PlaceFresh();
  Slot* a = t.Find(hrgn1);
  Slot* b = t.Find(hrgn2);
  return a && b && t.Full(*a) == t.Full(*b) ? TRUE : FALSE;
}

std::span<const RECT> RegionRects(HRGN hrgn) {
  auto& t = Table();
  t.PlaceFresh();
  Slot* slot = t.Find(hrgn);
  return slot ? t.Full(*slot).Rects() : std::span<const RECT>{};
}

const Region* LookupRegion(HRGN hrgn) {
  auto& t = Table();
  t.PlaceFresh();
  Slot* slot = t.Find(hrgn);
  return slot ? &t.Full(*slot) : nullptr;
}

std::size_t LiveRegionCount() { return Table().Live(); }

HWND RegionOwner(HRGN hrgn) {
  Table().PlaceFresh();
  Slot* slot = Table().Find(hrgn);
  return slot ? slot->Owner() : 0;
}

BOOL ClaimRegion(HRGN hrgn, HWND hWnd) {
  Table().PlaceFresh();
  Slot* slot = Table().Find(hrgn);
  if (!slot || hWnd == 0 || (slot->Owner() != 0 && slot->Owner() != hWnd)) return FALSE;
  Table().ForgetHot(*slot);
  slot->SetOwner(hWnd);
  return TRUE;
}

void FreeWindowOwnedRegion(HRGN hrgn, HWND hWnd) {
  auto& t = Table();
  t.PlaceFresh();
  Slot* slot = t.Find(hrgn);
  if (slot && hWnd != 0 && slot->Owner() == hWnd) t.Free(*slot);
}

}  // namespace win32
