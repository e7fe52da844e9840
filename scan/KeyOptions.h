#pragma once
// How a keyed scan tells background from shape. The defaults are the plain scan's
// rule: pure white is background, rows 1.. and columns 1.. are scanned.
#include <cstdint>
#include <vector>

namespace scan {

inline constexpr std::uint32_t kWhite = 0xFFFFFF;  // 0xRRGGBB

struct KeyOptions {
  // Colours (0xRRGGBB) that are background; given keys replace white.
  std::vector<std::uint32_t> keys{kWhite};
  // A pixel within this distance of a key in every channel is background (0..255).
  int tolerance = 0;
  // A pixel whose alpha is below this is background (0: alpha plays no part).
  int alphaBelow = 0;
  // Only background connected (4-neighbour) to background on the picture's outer edge
  // stays background; enclosed background becomes shape.
  bool borderOnly = false;
  // Pieces of shape of fewer pixels are dropped (0 or 1: none).
  std::int64_t minIsland = 0;
  // Pieces of background of fewer pixels that touch no edge of the scanned area become
  // shape (0 or 1: none).
  std::int64_t fillHoles = 0;
  // Row 0 and column 0 are scanned too.
  bool allRows = false;

  // True when the options give exactly the plain scan.
  bool IsDefault() const {
    return keys.size() == 1 && keys[0] == kWhite && tolerance == 0 && alphaBelow == 0 &&
           !borderOnly && minIsland <= 1 && fillHoles <= 1 && !allRows;
  }
};

}  // namespace scan
