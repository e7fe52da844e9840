#pragma once
// One colour channel of a packed 16- or 32-bit pixel and how it widens to 8 bits:
// a channel of n <= 8 bits repeats its bits downwards, so its top value 2^n - 1 gives
// 255 and 0 gives 0 (5 bits: v << 3 | v >> 2, 6 bits: v << 2 | v >> 4), as image tools
// widen them; a channel wider than 8 bits keeps its top 8 bits.
#include <array>
#include <cstdint>

namespace image {

// `value` of `bits` bits (1..8) widened to 8 bits.
constexpr std::uint8_t WidenTo8(std::uint32_t value, int bits) {
  std::uint32_t out = 0;
  for (int pos = 8 - bits; pos > -bits; pos -= bits) out |= pos >= 0 ? value << pos : value >> -pos;
  return static_cast<std::uint8_t>(out);
}

class Channel {
 public:
  Channel() = default;
  // `mask` must be contiguous; a zero mask reads 0.
  explicit Channel(std::uint32_t mask);
  std::uint32_t operator()(std::uint32_t pixel) const { return table_[(pixel >> shift_) & keep_]; }

 private:
  int shift_ = 0;
  std::uint32_t keep_ = 0;
  std::array<std::uint8_t, 256> table_{};
};

}  // namespace image
