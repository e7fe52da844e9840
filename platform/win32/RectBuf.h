#pragma once
// Rectangle lists of the region engine and the one memory pool they draw from.
#include <cstddef>
#include <span>

#include "platform/win32/Types.h"

namespace win32 {

// A growable list of rectangles whose memory comes from the regions' one buffer pool,
// so shapes built again and again (each preview) reuse pages already in memory. The
// pointers are open to Region's inline append path.
struct RectBuf {
  RectBuf() = default;
  RectBuf(const RectBuf& other);
  RectBuf& operator=(const RectBuf& other);
  RectBuf(RectBuf&& other) noexcept { Swap(other); }
  RectBuf& operator=(RectBuf&& other) noexcept {
    Swap(other);
    return *this;
  }
  ~RectBuf() { Release(); }

  std::size_t size() const { return std::size_t(end - begin); }
  std::size_t capacity() const { return std::size_t(cap - begin); }
  bool empty() const { return end == begin; }
  RECT& operator[](std::size_t i) const { return begin[i]; }
  RECT& back() const { return end[-1]; }
  operator std::span<const RECT>() const { return {begin, end}; }

  void push_back(const RECT& r) {
    if (end == cap) [[unlikely]]
      Grow(size() + 1);
    *end++ = r;
  }
  void clear() { end = begin; }
  void Shrink(std::size_t n) { end = begin + n; }  // n <= size()
  void Reserve(std::size_t n) {
    if (n > capacity()) Grow(n);
  }
  void Assign(std::span<const RECT> rects);
  // Adds `rects` (not part of this list) at the end.
  void Append(std::span<const RECT> rects);
  void Swap(RectBuf& other) noexcept;
  // Gives the memory back to the pool.
  void Release();

  RECT* begin = nullptr;
  RECT* end = nullptr;
  RECT* cap = nullptr;

 private:
  [[gnu::noinline]] void Grow(std::size_t atLeast);
};

// Frees the buffers the pool keeps for lists to come.
void ReleasePooledRects();

}  // namespace win32
