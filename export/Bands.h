#pragma once
// A banded rectangle list (as the region engine keeps it) seen band by band: every
// band's rectangles share top and bottom, bands are sorted by top and never overlap,
// rectangles of a band are sorted by left and never touch.
#include <cstddef>
#include <span>
#include <vector>

#include "platform/win32/Types.h"

namespace rgnexport {

struct Band {
  win32::LONG top;
  win32::LONG bottom;
  std::size_t first;  // rects[first .. last)
  std::size_t last;
};

std::vector<Band> SplitBands(std::span<const win32::RECT> rects);

// Calls row(y, first, last) for every pixel row y of 0..height-1 with the rectangles
// of the band covering it (first == last for rows no band covers).
template <typename Row>
void ForEachRow(std::span<const win32::RECT> rects, win32::LONG height, Row row) {
  const std::vector<Band> bands = SplitBands(rects);
  std::size_t b = 0;
  for (win32::LONG y = 0; y < height; ++y) {
    while (b < bands.size() && bands[b].bottom <= y) ++b;
    if (b < bands.size() && bands[b].top <= y) {
      row(y, bands[b].first, bands[b].last);
    } else {
      row(y, std::size_t{0}, std::size_t{0});
    }
  }
}

}  // namespace rgnexport
