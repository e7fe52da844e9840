#pragma once
// The failure of a scan that finds more shape pixels than the pixel table holds.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace app {

struct ScanOverflow : std::runtime_error {
  ScanOverflow(std::u16string bitmapPath, std::int32_t capacity)
      : std::runtime_error("too many shape pixels"), path(std::move(bitmapPath)), limit(capacity) {}
  std::u16string path;  // the bitmap, as named in the field
  std::int32_t limit;   // the table's capacity
};

}  // namespace app
