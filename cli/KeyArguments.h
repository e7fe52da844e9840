#pragma once
// The keying options of `rgnform scan` as typed, checked into scan::KeyOptions.
#include <cstdint>
#include <string>
#include <vector>

#include "scan/KeyOptions.h"

namespace cli {

struct KeyArguments {
  std::vector<std::string> keys;  // "#RRGGBB" or "white"
  int tolerance = 0;
  int alphaBelow = 0;
  std::string background = "key";  // "key" or "border"
  std::int64_t minIsland = 0;
  std::int64_t fillHoles = 0;
  bool allRows = false;
};

// Throws UsageError naming the option that is wrong.
scan::KeyOptions ToKeyOptions(const KeyArguments& args);

// "#RRGGBB" or "white" as 0xRRGGBB; false when it is neither.
bool ParseColour(const std::string& text, std::uint32_t& rgb);

}  // namespace cli
