#pragma once
// The bitmaps every desktop of the matrix shows, X and Wayland alike.
#include "tests/support/AsciiBitmap.h"

namespace e2e {

// The ring lies far to the right in the bitmap, so that on a desktop without a window
// manager, where every window opens at the top left, its hole is not over the main window.
constexpr int kRingW = 500, kRingH = 380, kRingCx = 420, kRingCy = 300;

// Colours no desktop of the matrix paints: 'o' orange, 'p' purple, 'n' noise; 'k' near
// black stands in row 0 and column 0, which never belong to the shape.
const rgntest::AsciiLegend& Legend();
// A ring with a round hole in the middle, orange on the left and purple on the right.
rgntest::AsciiRows Ring();
// Noise over a larger field than the ring: after a reshape to the ring, every noise
// pixel outside the ring must be gone from the screen.
rgntest::AsciiRows Noise();

}  // namespace e2e
