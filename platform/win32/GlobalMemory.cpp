/*
 * Keeps heap blocks in one process-wide table keyed by handle number and gives out their addresses
 * only through a lock call. Calls that take a handle search this table first, so a number it does
 * not hold yields an error value. Allocation and locking also consult fault counters stored beside
 * the table.
 */
#include "platform/win32/GlobalMemory.h"

#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

namespace win32 {
namespace {

// Larger requests fail as out of memory rather than trying the system.
constexpr std::size_t kMaxBlock = std::size_t{1} << 30;

struct Block {
  std::unique_ptr<std::byte[]> data;
  std::size_t size = 0;
  UINT locks = 0;
};

// skip is used up before count: with skip 2 and count 1, two calls pass, the third fails and later
// ones pass again.
struct Fault {
  int skip = 0;
  int count = 0;
  // True when this call is one of the provoked failures.
  bool Hit() {
    if (count <= 0) return false;
    if (skip > 0) {
      --skip;
      return false;
    }
    --count;
    return true;
  }
};

struct Heap {
  std::unordered_map<HGLOBAL, Block> blocks;
  HGLOBAL next = 0x40000;  // distinct from windows, regions and device contexts
  Fault allocFault;
  Fault lockFault;
};

Heap& TheHeap() {
  static Heap heap;
  return heap;
}

Block* Find(HGLOBAL h) {
  auto& blocks = TheHeap().blocks;
  auto it = blocks.find(h);
  return it == blocks.end() ? nullptr : &it->second;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  auto& heap = TheHeap();
  // Hit runs first, so an oversized request also uses up a step of a pending fault.
  if (heap.allocFault.Hit() || bytes > kMaxBlock) return 0;
  Block block;
  block.size = bytes;
  if (bytes > 0) {
    block.data.reset(new (std::nothrow) std::byte[bytes]);
    if (!block.data) return 0;
    if (flags & GMEM_ZEROINIT) std::memset(block.data.get(), 0, bytes);
  }
  // The counter only moves up, so a freed handle's number does not come to name a newer block.
  const HGLOBAL h = heap.next;
  heap.next += 4;
  heap.blocks.emplace(h, std::move(block));
  return h;
}

void* GlobalLock(HGLOBAL hMem) {
  Block* b = Find(hMem);
  if (!b || b->size == 0) return nullptr;
  // Tested after the handle, so a lock refused above uses up no fault step.
  if (TheHeap().lockFault.Hit()) return nullptr;
  // Stopping at 255 keeps the count within the low byte, clear of the GMEM_INVALID_HANDLE bit.
  if (b->locks < GMEM_LOCKCOUNT) ++b->locks;
  return b->data.get();
}

BOOL GlobalUnlock(HGLOBAL hMem) {
  Block* b = Find(hMem);
  if (!b || b->locks == 0) return FALSE;
  --b->locks;
  return b->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) { return TheHeap().blocks.erase(hMem) ? 0 : hMem; }

std::size_t GlobalSize(HGLOBAL hMem) {
  const Block* b = Find(hMem);
  return b ? b->size : 0;
}

UINT GlobalFlags(HGLOBAL hMem) {
  const Block* b = Find(hMem);
  return b ? b->locks : GMEM_INVALID_HANDLE;
}

void RtlMoveMemory(void* destination, const void* source, std::size_t length) {
  if (length > 0) std::memmove(destination, source, length);
}

void FailGlobalAlloc(int count, int skip) { TheHeap().allocFault = Fault{skip, count}; }

void FailGlobalLock(int count, int skip) { TheHeap().lockFault = Fault{skip, count}; }

std::size_t GlobalBlocksInUse() { return TheHeap().blocks.size(); }

}  // namespace win32
