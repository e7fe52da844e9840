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
constexpr std::uint32_t kNoSlot = UINT32_MAX;

struct Slot {
  HRGN handle = 0;  // 0 while the slot is free
  HWND owner = 0;
  Region region;
};

// Slots are reused (their memory with them); a small open-addressing index maps the
// handles in use to their slots.
class RegionTable {
 public:
  Slot* Find(HRGN h) {
    const auto u = static_cast<std::uint32_t>(h);
    if ((u & ~kSeqMask) != kTag || index_.empty()) return nullptr;
    for (std::size_t pos = u & mask_;; pos = (pos + 1) & mask_) {
      const std::uint32_t s = index_[pos];
      if (s == kNoSlot) return nullptr;
      if (slots_[s].handle == h) return &slots_[s];
    }
  }

  Slot* Create() {
    if (live_ >= kMaxLive) return nullptr;
    if ((live_ + 1) * 2 > index_.size()) Grow();
    HRGN h;
    do {
      h = static_cast<HRGN>(kTag | (next_++ & kSeqMask));
    } while (Find(h) != nullptr);  // only after the counter has wrapped
    std::uint32_t s;
    if (!free_.empty()) {
      s = free_.back();
      free_.pop_back();
    } else {
      s = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    slots_[s].handle = h;
    slots_[s].owner = 0;
    Insert(s);
    ++live_;
    return &slots_[s];
  }

  void Free(Slot* slot) {
    const auto s = static_cast<std::uint32_t>(slot - slots_.data());
    Erase(slot->handle);
    slot->handle = 0;
    slot->owner = 0;
    slot->region.SetEmpty();
    slot->region.Trim();
    free_.push_back(s);
    --live_;
  }

  std::size_t Live() const { return live_; }

 private:
  void Insert(std::uint32_t s) {
    std::size_t pos = static_cast<std::uint32_t>(slots_[s].handle) & mask_;
    while (index_[pos] != kNoSlot) pos = (pos + 1) & mask_;
    index_[pos] = s;
  }

  // Linear probing with backward-shift deletion, so no tombstones pile up.
  void Erase(HRGN h) {
    std::size_t pos = static_cast<std::uint32_t>(h) & mask_;
    while (slots_[index_[pos]].handle != h) pos = (pos + 1) & mask_;
    index_[pos] = kNoSlot;
    for (std::size_t j = (pos + 1) & mask_; index_[j] != kNoSlot; j = (j + 1) & mask_) {
      const std::size_t home = static_cast<std::uint32_t>(slots_[index_[j]].handle) & mask_;
      // Move entry j into the hole when its home is not in the cyclic range (pos, j].
      const bool inRange = pos <= j ? (home > pos && home <= j) : (home > pos || home <= j);
      if (!inRange) {
        index_[pos] = index_[j];
        index_[j] = kNoSlot;
        pos = j;
      }
    }
  }

  void Grow() {
    const std::size_t size = std::max<std::size_t>(64, index_.size() * 2);
    index_.assign(size, kNoSlot);
    mask_ = size - 1;
    for (std::uint32_t s = 0; s < slots_.size(); ++s)
      if (slots_[s].handle != 0) Insert(s);
  }

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> index_;
  std::size_t mask_ = 0;
  std::size_t live_ = 0;
  std::uint32_t next_ = 1;
};

RegionTable& Table() {
  static RegionTable table;
  return table;
}

int KindCode(const Region& r) { return static_cast<int>(r.Kind()); }

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  Slot* slot = Table().Create();
  if (!slot) return 0;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  slot->region.SetRect({left, top, right, bottom});
  return slot->handle;
}

int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int mode) {
  if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
  auto& t = Table();
  Slot* dest = t.Find(hrgnDest);
  if (!dest || dest->owner != 0) return ERROR;
  Slot* a = hrgnSrc1 == hrgnDest ? dest : t.Find(hrgnSrc1);
  if (!a) return ERROR;
  if (mode == RGN_COPY) {
    if (a != dest) dest->region = a->region;
    return KindCode(dest->region);
  }
  Slot* b = hrgnSrc2 == hrgnDest ? dest : t.Find(hrgnSrc2);
  if (!b) return ERROR;
  static constexpr RegionOp kOps[] = {RegionOp::And, RegionOp::Or, RegionOp::Xor,
                                      RegionOp::Diff};
  dest->region.Combine(a->region, b->region, kOps[mode - RGN_AND]);
  return KindCode(dest->region);
}

BOOL DeleteObject(HGDIOBJ hObject) {
  auto& t = Table();
  Slot* slot = t.Find(hObject);
  if (!slot || slot->owner != 0) return FALSE;
  t.Free(slot);
  return TRUE;
}

int GetRgnBox(HRGN hrgn, RECT* rect) {
  Slot* slot = Table().Find(hrgn);
  if (!slot || !rect) return ERROR;
  *rect = slot->region.Box();
  return KindCode(slot->region);
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
  Slot* slot = Table().Find(hrgn);
  return slot && slot->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  auto& t = Table();
  Slot* a = t.Find(hrgn1);
  Slot* b = t.Find(hrgn2);
  return a && b && a->region == b->region ? TRUE : FALSE;
}

std::span<const RECT> RegionRects(HRGN hrgn) {
  Slot* slot = Table().Find(hrgn);
  return slot ? slot->region.Rects() : std::span<const RECT>{};
}

const Region* LookupRegion(HRGN hrgn) {
  Slot* slot = Table().Find(hrgn);
  return slot ? &slot->region : nullptr;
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
