#pragma once
// The run record shared by the scanner, the region project file and the region builder.
#include <cstdint>

namespace rgnfile {

// One horizontal run of shape pixels in bitmap pixels, (0, 0) at the top-left corner.
struct RunRec {
  std::int32_t X;      // column of the run's first pixel
  std::int32_t Y;      // row
  std::int32_t Width;  // number of pixels
};

// Every table of the system holds slots 0..kTableLast; slot 0 is never written.
constexpr std::int32_t kTableLast = 1'000'000;

}  // namespace rgnfile
