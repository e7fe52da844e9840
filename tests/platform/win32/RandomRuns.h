#pragma once
// The runs of a random picture, for the region tests: rows `top` to `bottom` - 1, each
// pixel from `left` on starting a run at even odds, a run going on past each further
// pixel while rng() % `goOn` is not 0, then one pixel left out.
#include <random>
#include <vector>

#include "platform/win32/Types.h"

namespace rgntest {

inline std::vector<win32::RECT> RandomRuns(std::mt19937& rng, win32::LONG left, win32::LONG top,
                                           win32::LONG right, win32::LONG bottom,
                                           unsigned goOn = 2) {
  std::vector<win32::RECT> runs;
  for (win32::LONG y = top; y < bottom; ++y)
    for (win32::LONG x = left; x < right; ++x)
      if (rng() % 2) {
        win32::LONG end = x + 1;
        while (end < right && rng() % goOn) ++end;
        runs.push_back({x, y, end, y + 1});
        x = end;
      }
  return runs;
}

}  // namespace rgntest
