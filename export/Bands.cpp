/*
 * Groups consecutive rectangles with equal top into half-open index ranges, so the input must
 * already be sorted by top.
 */
#include "export/Bands.h"

namespace rgnexport {

std::vector<Band> SplitBands(std::span<const win32::RECT> rects) {
  std::vector<Band> bands;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (bands.empty() || bands.back().top != rects[i].top) {
      bands.push_back({rects[i].top, rects[i].bottom, i, i + 1});
    } else {
      bands.back().last = i + 1;
    }
  }
  return bands;
}

}  // namespace rgnexport
