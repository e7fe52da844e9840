#include "platform/win32/RectBuf.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace win32 {
namespace {

// The regions' one memory pool: rectangle buffers of power-of-two capacities, kept
// when a region lets them go so the next region of that size (the next preview's
// shape) finds its memory already faulted in. A buffer that grows past kLargeFrom
// rectangles takes the largest kept buffer at once, so a large build copies its list
// only a few times. The layer runs on one thread; the pool is never destroyed (its
// members are trivially destructible), so regions in static storage may outlive main.
class RectPool {
 public:
  static constexpr int kMinClass = 3;   // 8 rectangles
  static constexpr int kMaxClass = 40;  // beyond any buffer the system can hand out
  static constexpr int kKeepPerClass = 8;
  static constexpr std::size_t kKeepBytes = std::size_t{64} << 20;
  static constexpr std::size_t kLargeFrom = 64;

  // A buffer of at least `n` rectangles; its capacity into *cap.
  RECT* Take(std::size_t n, std::size_t* cap) {
    int c = ClassOf(n);
    if (n > kLargeFrom) {
      for (int k = kMaxClass - 1; k > c; --k)
        if (count_[k] > 0) {
          c = k;
          break;
        }
    }
    *cap = std::size_t{1} << c;
    if (count_[c] > 0) {
      kept_ -= *cap * sizeof(RECT);
      return shelf_[c][--count_[c]];
    }
    void* p = std::malloc(*cap * sizeof(RECT));
    if (!p) throw std::bad_alloc();
    return static_cast<RECT*>(p);
  }

  void Give(RECT* p, std::size_t cap) {
    if (!p) return;
    const int c = std::countr_zero(cap);
    const std::size_t bytes = cap * sizeof(RECT);
    if (count_[c] < kKeepPerClass && kept_ + bytes <= kKeepBytes) {
      shelf_[c][count_[c]++] = p;
      kept_ += bytes;
      return;
    }
    std::free(p);
  }

  void ReleaseAll() {
    for (int c = 0; c < kMaxClass; ++c)
      while (count_[c] > 0) std::free(shelf_[c][--count_[c]]);
    kept_ = 0;
  }

 private:
  static int ClassOf(std::size_t n) {
    if (n > (std::size_t{1} << (kMaxClass - 1))) throw std::bad_alloc();
    return std::max(kMinClass, int(std::bit_width(n - 1)));
  }

  RECT* shelf_[kMaxClass][kKeepPerClass];
  int count_[kMaxClass];
  std::size_t kept_;
};

constinit RectPool g_pool{};

}  // namespace

RectBuf::RectBuf(const RectBuf& other) { Assign(other); }

RectBuf& RectBuf::operator=(const RectBuf& other) {
  if (this != &other) Assign(other);
  return *this;
}

void RectBuf::Assign(std::span<const RECT> rects) {
  clear();
  Reserve(rects.size());
  if (!rects.empty()) std::memcpy(begin, rects.data(), rects.size() * sizeof(RECT));
  end = begin + rects.size();
}

void RectBuf::Append(std::span<const RECT> rects) {
  Reserve(size() + rects.size());
  if (!rects.empty()) std::memcpy(end, rects.data(), rects.size() * sizeof(RECT));
  end += rects.size();
}

void RectBuf::Swap(RectBuf& other) noexcept {
  std::swap(begin, other.begin);
  std::swap(end, other.end);
  std::swap(cap, other.cap);
}

void RectBuf::Release() {
  g_pool.Give(begin, capacity());
  begin = end = cap = nullptr;
}

void RectBuf::Grow(std::size_t atLeast) {
  const std::size_t n = size();
  std::size_t newCap = 0;
  RECT* p = g_pool.Take(std::max(atLeast, 2 * n), &newCap);
  if (n) std::memcpy(p, begin, n * sizeof(RECT));
  g_pool.Give(begin, capacity());
  begin = p;
  end = p + n;
  cap = p + newCap;
}

void ReleasePooledRects() { g_pool.ReleaseAll(); }

}  // namespace win32
