#pragma once
// A movable memory block held by one dialog operation: allocated and locked on
// request, and always unlocked and freed when the operation leaves, also when an error
// ends it early (so no block outlives the call that made it).
#include <cstddef>

#include "platform/win32/GlobalMemory.h"

class GlobalBlock {
 public:
  GlobalBlock() = default;
  ~GlobalBlock() { Release(); }
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;

  // GlobalAlloc(GHND, bytes); false when no handle was given.
  bool Allocate(std::size_t bytes) {
    handle_ = win32::GlobalAlloc(win32::GHND, bytes);
    return handle_ != 0;
  }
  // GlobalLock; the address, or nullptr when the lock failed.
  void* Lock() {
    address_ = win32::GlobalLock(handle_);
    return address_;
  }
  // GlobalUnlock then GlobalFree, each only when needed; results are not used.
  void Release() {
    if (address_) win32::GlobalUnlock(handle_);
    address_ = nullptr;
    if (handle_) win32::GlobalFree(handle_);
    handle_ = 0;
  }
  void* Address() const { return address_; }

 private:
  win32::HGLOBAL handle_ = 0;
  void* address_ = nullptr;
};
