#pragma once
// Movable global memory: blocks behind HGLOBAL handles with a lock count, as the
// dialogs expect of the platform. A block's address is valid from GlobalLock to the
// matching GlobalUnlock; handles are checked, so a stale or foreign handle fails
// instead of touching memory. Tests can make the next allocations or locks fail.
#include <cstddef>

#include "platform/win32/Types.h"

namespace win32 {

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
constexpr UINT GMEM_INVALID_HANDLE = 0x8000;

// A new block of `bytes` bytes (zeroed with GMEM_ZEROINIT), or 0 when it cannot be
// had (out of memory, larger than the layer hands out, or a provoked failure).
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's address and one more lock, or nullptr for an unknown handle, a block of
// 0 bytes, or a provoked failure.
void* GlobalLock(HGLOBAL hMem);
// One lock less. Nonzero while the block stays locked; 0 once it is unlocked, and for
// an unknown or unlocked handle.
BOOL GlobalUnlock(HGLOBAL hMem);
// Releases the block, locked or not: 0 on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL hMem);
// The block's size in bytes, 0 for an unknown handle.
std::size_t GlobalSize(HGLOBAL hMem);
// The lock count in the low byte (GMEM_LOCKCOUNT), GMEM_INVALID_HANDLE for an unknown
// handle.
UINT GlobalFlags(HGLOBAL hMem);
// Copies `length` bytes; the ranges may overlap.
void RtlMoveMemory(void* destination, const void* source, std::size_t length);

// Test seam: the next `count` calls of GlobalAlloc (or GlobalLock) after `skip`
// successful ones fail. Reset with count 0.
void FailGlobalAlloc(int count, int skip = 0);
void FailGlobalLock(int count, int skip = 0);
// Number of blocks allocated and not yet freed.
std::size_t GlobalBlocksInUse();

}  // namespace win32
