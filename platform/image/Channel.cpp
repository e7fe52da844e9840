/*
 * Turns a colour mask into a shift, a keep mask and a lookup table, so that reading a channel
 * needs no branches.
 */
#include "platform/image/Channel.h"

#include <algorithm>
#include <bit>

namespace image {

Channel::Channel(std::uint32_t mask) {
  if (mask == 0) return;
  const int low = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const int kept = std::min(bits, 8);
  // Mask 0x3FF00000 has 10 bits from bit 20: shift 22 drops the lowest two.
  shift_ = low + (bits - kept);
  keep_ = (std::uint32_t{1} << kept) - 1;
  for (std::uint32_t v = 0; v <= keep_; ++v) table_[v] = WidenTo8(v, kept);
}

}  // namespace image
