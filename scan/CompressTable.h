#pragma once
// The lookup table of the vector kernels: an 8-bit mask turned into the positions of
// its set bits, packed to the front, so a mask picks the records to store.
#include <cstdint>

namespace scan::detail {

struct CompressTable {
  alignas(32) std::int32_t index[256][8];  // positions of the set bits, then zeros
  std::uint8_t count[256];                 // number of set bits (SSE2 has no popcnt)
  constexpr CompressTable() : index(), count() {
    for (int m = 0; m < 256; ++m) {
      int k = 0;
      for (int b = 0; b < 8; ++b)
        if (m & (1 << b)) index[m][k++] = b;
      count[m] = static_cast<std::uint8_t>(k);
      for (; k < 8; ++k) index[m][k] = 0;
    }
  }
};

inline constexpr CompressTable kCompress;

}  // namespace scan::detail
