/*
 * Turns seeded random bits, drawn row by row from (1, 1), into runs, so equal arguments give equal
 * runs.
 */
#include "bench/region/NoiseRuns.h"

#include <random>

namespace rgnbench {

std::vector<Run> NoiseRuns(std::size_t count, int width, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Run> runs;
  runs.reserve(count);
  // With a width below 2 no row yields a run, and a nonzero count is never reached.
  for (std::int32_t y = 1; runs.size() < count; ++y) {
    std::int32_t start = -1;
    for (std::int32_t x = 1; x < width; ++x) {
      const bool shape = (rng() & 1) != 0;
      if (shape && start < 0) start = x;
      if (!shape && start >= 0) {
        runs.push_back({start, y, x - start});
        start = -1;
        if (runs.size() == count) return runs;
      }
    }
    if (start >= 0) runs.push_back({start, y, width - start});
  }
  runs.resize(count);
  return runs;
}

}  // namespace rgnbench
