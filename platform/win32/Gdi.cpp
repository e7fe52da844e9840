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
constexpr std::size_t kMaxLive = std::size_t{1} << 20;

// A region made by CreateRectRgn stays a plain rectangle in its slot until it is
// changed or read as a list, so the builder's short-lived one-run regions cost next to
// nothing.
struct Slot {
  HRGN handle = 0;  // 0 while the slot is free
  HWND owner = 0;
  bool plain = false;  // the region is exactly `rect`; `region` is not in use
  RECT rect{};
  Region region;

  Region& Full() {
    if (plain) [[unlikely]]
      MakeFull();
    return region;
  }
  [[gnu::noinline]] void MakeFull() {
    region.SetRect(rect);
    plain = false;
  }
};

// A handle picks its slot by its low bits: a new handle takes the next count whose slot
// is free, so a lookup is one index and one compare. Growing the table keeps every
// live handle on a slot of its own (a longer mask still tells them apart).
class RegionTable {
 public:
  Slot* Find(HRGN h) {
    Slot& slot = base_[static_cast<std::uint32_t>(h) & mask_];
    return slot.handle == h && h != 0 ? &slot : nullptr;
  }

  Slot* Create() {
    if (live_ >= growAt_ && !Grow()) return nullptr;
    for (;;) {
      const std::uint32_t seq = next_++ & kSeqMask;
      Slot& slot = base_[seq & mask_];
      if (slot.handle != 0) continue;
      slot.handle = static_cast<HRGN>(kTag | seq);
      slot.owner = 0;
      ++live_;
      return &slot;
    }
  }

  // A new slot without growing the table; nullptr when it must grow first.
  Slot* TryCreate() {
    if (live_ >= growAt_) return nullptr;
    for (;;) {
      const std::uint32_t seq = next_++ & kSeqMask;
      Slot& slot = base_[seq & mask_];
      if (slot.handle != 0) continue;
      slot.handle = static_cast<HRGN>(kTag | seq);
      slot.owner = 0;
      ++live_;
      return &slot;
    }
  }

  void FreePlain(Slot* slot) {
    slot->handle = 0;
    --live_;
  }

  [[gnu::noinline]] void Free(Slot* slot) {
    slot->handle = 0;
    slot->owner = 0;
    if (!slot->plain) [[unlikely]]
      Clear(slot->region);
    --live_;
  }

  std::size_t Live() const { return live_; }

 private:
  // Doubles the table while at most half of it is in use.
  [[gnu::noinline, gnu::cold]] bool Grow() {
    if (live_ >= kMaxLive) return false;
    const std::size_t size = std::max<std::size_t>(64, slots_.size() * 2);
    std::vector<Slot> bigger(size);
    for (Slot& s : slots_)
      if (s.handle != 0) bigger[static_cast<std::uint32_t>(s.handle) & (size - 1)] = std::move(s);
    slots_.swap(bigger);
    base_ = slots_.data();
    mask_ = static_cast<std::uint32_t>(size - 1);
    growAt_ = size / 2;
    return true;
  }

  [[gnu::noinline]] static void Clear(Region& region) {
    region.SetEmpty();
    region.Trim();
  }

  static inline Slot none_{};  // the whole table before the first region: matches no handle
  std::vector<Slot> slots_;
  Slot* base_ = &none_;
  std::uint32_t mask_ = 0;
  std::size_t live_ = 0;
  std::size_t growAt_ = 0;
  std::uint32_t next_ = 1;
};

constinit RegionTable g_table;
RegionTable& Table() { return g_table; }

int KindCode(const Region& r) { return static_cast<int>(r.Kind()); }

int KindCode(Slot& s) {
  if (s.plain)
    return s.rect.left < s.rect.right && s.rect.top < s.rect.bottom ? SIMPLEREGION : NULLREGION;
  return KindCode(s.region);
}

int CombineRgnSlow(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int mode);

[[gnu::noinline]] HRGN CreateRectRgnSlow(int left, int top, int right, int bottom) {
  Slot* slot = Table().Create();
  if (!slot) return 0;
  slot->plain = true;
  slot->rect = {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
  return slot->handle;
}

}  // namespace

// The calls below are split into a short path without calls, for the builder's
// create-combine-delete per run, and a slow path for everything else.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  Slot* slot = left <= right && top <= bottom ? Table().TryCreate() : nullptr;
  if (!slot) [[unlikely]]
    return CreateRectRgnSlow(left, top, right, bottom);
  slot->plain = true;
  slot->rect = {left, top, right, bottom};
  return slot->handle;
}

int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int mode) {
  auto& t = Table();
  if (mode == RGN_OR && hrgnSrc1 == hrgnDest) {
    Slot* dest = t.Find(hrgnDest);
    Slot* b = t.Find(hrgnSrc2);
    // Two rectangles now share the last band, so the region is complex.
    if (dest && b && dest != b && dest->owner == 0 && !dest->plain && b->plain &&
        dest->region.TryAppendRight(b->rect))
      return COMPLEXREGION;
  }
  return CombineRgnSlow(hrgnDest, hrgnSrc1, hrgnSrc2, mode);
}

namespace {

int CombineRgnSlow(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int mode) {
  auto& t = Table();
  Slot* dest = t.Find(hrgnDest);
  if (!dest || dest->owner != 0) return ERROR;
  // One rectangle into the destination: the builder's step.
  if (mode == RGN_OR && hrgnSrc1 == hrgnDest && hrgnSrc2 != hrgnDest) {
    Slot* b = t.Find(hrgnSrc2);
    if (!b) return ERROR;
    if (b->plain) {
      Region& d = dest->Full();
      d.UnionRect(b->rect);
      return static_cast<int>(d.Kind());
    }
  }
  if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
  Slot* a = hrgnSrc1 == hrgnDest ? dest : t.Find(hrgnSrc1);
  if (!a) return ERROR;
  if (mode == RGN_COPY) {
    if (a != dest) {
      dest->plain = a->plain;
      dest->rect = a->rect;
      if (a->plain) {
        dest->region.SetEmpty();
        dest->region.Trim();
      } else {
        dest->region = a->region;
      }
    }
    return KindCode(*dest);
  }
  Slot* b = hrgnSrc2 == hrgnDest ? dest : t.Find(hrgnSrc2);
  if (!b) return ERROR;
  if (mode == RGN_OR && b == dest && a != dest && a->plain) {
    dest->Full().UnionRect(a->rect);
    return KindCode(dest->region);
  }
  static constexpr RegionOp kOps[] = {RegionOp::And, RegionOp::Or, RegionOp::Xor,
                                      RegionOp::Diff};
  const Region& ra = a->Full();
  const Region& rb = b->Full();
  dest->Full().Combine(ra, rb, kOps[mode - RGN_AND]);
  return KindCode(dest->region);
}

}  // namespace

BOOL DeleteObject(HGDIOBJ hObject) {
  auto& t = Table();
  Slot* slot = t.Find(hObject);
  if (!slot || slot->owner != 0) return FALSE;
  if (slot->plain) [[likely]]
    t.FreePlain(slot);
  else
    t.Free(slot);
  return TRUE;
}

int GetRgnBox(HRGN hrgn, RECT* rect) {
  Slot* slot = Table().Find(hrgn);
  if (!slot || !rect) return ERROR;
  *rect = slot->Full().Box();
  return KindCode(slot->region);
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
  Slot* slot = Table().Find(hrgn);
  return slot && slot->Full().Contains(x, y) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  auto& t = Table();
  Slot* a = t.Find(hrgn1);
  Slot* b = t.Find(hrgn2);
  return a && b && a->Full() == b->Full() ? TRUE : FALSE;
}

std::span<const RECT> RegionRects(HRGN hrgn) {
  Slot* slot = Table().Find(hrgn);
  return slot ? slot->Full().Rects() : std::span<const RECT>{};
}

const Region* LookupRegion(HRGN hrgn) {
  Slot* slot = Table().Find(hrgn);
  return slot ? &slot->Full() : nullptr;
}

std::size_t LiveRegionCount() { return Table().Live(); }

HWND RegionOwner(HRGN hrgn) {
  Slot* slot = Table().Find(hrgn);
  return slot ? slot->owner : 0;
}

BOOL ClaimRegion(HRGN hrgn, HWND hWnd) {
  Slot* slot = Table().Find(hrgn);
  if (!slot || hWnd == 0 || (slot->owner != 0 && slot->owner != hWnd)) return FALSE;
  slot->owner = hWnd;
  return TRUE;
}

void FreeWindowOwnedRegion(HRGN hrgn, HWND hWnd) {
  auto& t = Table();
  Slot* slot = t.Find(hrgn);
  if (slot && hWnd != 0 && slot->owner == hWnd) t.Free(slot);
}

}  // namespace win32
