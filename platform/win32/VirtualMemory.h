#pragma once
// Reserved-and-committed memory in whole pages, zero from the start. The system hands
// out a page only when it is first touched, so a large table that is rarely filled to
// its end costs almost nothing until it is used (the main window's tables, the record
// table of a region build).
#include <cstddef>
#include <utility>

#include "platform/win32/Types.h"

namespace win32 {

constexpr DWORD MEM_COMMIT = 0x00001000;
constexpr DWORD MEM_RESERVE = 0x00002000;
constexpr DWORD MEM_RELEASE = 0x00008000;
constexpr DWORD PAGE_READWRITE = 0x04;

// `size` bytes of zeroed, readable and writable pages (allocationType MEM_COMMIT |
// MEM_RESERVE, protect PAGE_READWRITE, address nullptr: the only form the layer
// offers), or nullptr when the system has no room or the arguments ask for another form.
void* VirtualAlloc(void* address, std::size_t size, DWORD allocationType, DWORD protect);
// Gives back a block from VirtualAlloc whole (size 0, MEM_RELEASE). FALSE otherwise.
BOOL VirtualFree(void* address, std::size_t size, DWORD freeType);

// A table of `count` zero-filled records of T in VirtualAlloc pages, for its owner's
// lifetime. Throws std::bad_alloc when the pages cannot be had.
template <class T>
class ZeroTable {
 public:
  ZeroTable() = default;
  explicit ZeroTable(std::size_t count);
  ~ZeroTable() { Release(); }
  ZeroTable(ZeroTable&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), count_(std::exchange(other.count_, 0)) {}
  ZeroTable& operator=(ZeroTable&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = std::exchange(other.data_, nullptr);
      count_ = std::exchange(other.count_, 0);
    }
    return *this;
  }

  T* get() const { return data_; }
  std::size_t size() const { return count_; }
  T& operator[](std::size_t i) const { return data_[i]; }

 private:
  void Release() {
    if (data_) VirtualFree(data_, 0, MEM_RELEASE);
    data_ = nullptr;
    count_ = 0;
  }

  T* data_ = nullptr;
  std::size_t count_ = 0;
};

// Not inline in the class so the header needs no <new>-heavy includes at every use.
void* AllocZeroTable(std::size_t bytes);  // throws std::bad_alloc

template <class T>
ZeroTable<T>::ZeroTable(std::size_t count)
    : data_(static_cast<T*>(AllocZeroTable(count * sizeof(T)))), count_(count) {}

}  // namespace win32
