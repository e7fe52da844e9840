#pragma once
// Runs of a random-noise bitmap (each pixel shape with probability 1/2), in scan order,
// as the scanner produces them.
#include <cstdint>
#include <vector>

namespace rgnbench {

struct Run {
  std::int32_t x, y, width;
};

// The runs of a noise bitmap `width` pixels wide with as many rows as it takes to hold
// at least `count` runs, cut to exactly `count`.
std::vector<Run> NoiseRuns(std::size_t count, int width = 1000, std::uint32_t seed = 1);

}  // namespace rgnbench
