#include "platform/win32/VirtualMemory.h"

#include <sys/mman.h>

#include <mutex>
#include <new>
#include <unordered_map>

namespace win32 {
namespace {

// The size of each live block, so VirtualFree can give back exactly what was mapped.
struct Blocks {
  std::mutex lock;
  std::unordered_map<void*, std::size_t> sizes;
};

Blocks& Live() {
  static Blocks blocks;
  return blocks;
}

}  // namespace

void* VirtualAlloc(void* address, std::size_t size, DWORD allocationType, DWORD protect) {
  if (address != nullptr || size == 0 || allocationType != (MEM_COMMIT | MEM_RESERVE) ||
      protect != PAGE_READWRITE)
    return nullptr;
  // Anonymous private pages read as zero and take memory only once written.
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  Blocks& b = Live();
  try {
    const std::lock_guard guard(b.lock);
    b.sizes.emplace(p, size);
  } catch (...) {
    ::munmap(p, size);
    return nullptr;
  }
  return p;
}

BOOL VirtualFree(void* address, std::size_t size, DWORD freeType) {
  if (address == nullptr || size != 0 || freeType != MEM_RELEASE) return FALSE;
  Blocks& b = Live();
  std::size_t bytes = 0;
  {
    const std::lock_guard guard(b.lock);
    const auto it = b.sizes.find(address);
    if (it == b.sizes.end()) return FALSE;
    bytes = it->second;
    b.sizes.erase(it);
  }
  ::munmap(address, bytes);
  return TRUE;
}

void* AllocZeroTable(std::size_t bytes) {
  void* p = VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace win32
