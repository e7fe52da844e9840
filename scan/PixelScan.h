#pragma once
// The scan core: shape pixels of a decoded picture, then their horizontal runs.
// Pure C++; the picture comes in as a view of 32-bit pixels.
#include <cstddef>
#include <cstdint>

#include "rgnfile/RunRec.h"

namespace scan {

// One shape pixel, (0, 0) at the picture's top-left corner.
struct PixelRec {
  std::int32_t X;
  std::int32_t Y;
};

// A decoded picture: `height` rows of `width` 32-bit pixels 0xAARRGGBB, row r starting
// at bits + r * stride (stride in pixels).
struct PixelView {
  const std::uint32_t* bits;
  std::int32_t width;
  std::int32_t height;
  std::ptrdiff_t stride;
};

enum class ScanStatus { Ok, TooManyPixels };

// Lists every pixel of rows 1..H-1, columns 1..W-1 whose colour (low 24 bits) is not
// white, in row order, at Pixels[1..PixelCount]; PixelCount starts from 0.
// Pixels points at a table of kTableLast + 1 slots and is never written beyond
// kTableLast (slot 0 is never written). On overflow returns TooManyPixels with
// PixelCount telling how far it got (<= kTableLast).
ScanStatus CollectShapePixels(const PixelView& view, PixelRec* Pixels, std::int32_t& PixelCount);

// Merges Pixels[1..PixelCount] into runs at Runs[1..RunCount] (RunCount starts from 0):
// a pixel right of its predecessor in the same row (slot 0 being the first
// predecessor) widens the current run, any other pixel starts a run of width 1.
void MergeRuns(const PixelRec* Pixels, std::int32_t PixelCount, rgnfile::RunRec* Runs,
               std::int32_t& RunCount);

// Both steps in one pass over the picture: afterwards Pixels, PixelCount, Runs and
// RunCount hold exactly what CollectShapePixels and then MergeRuns give, from empty
// lists (both counts are set to 0 first). On overflow returns TooManyPixels; the
// lists then hold what was found up to the table's end.
ScanStatus ScanShape(const PixelView& view, PixelRec* Pixels, std::int32_t& PixelCount,
                     rgnfile::RunRec* Runs, std::int32_t& RunCount);

}  // namespace scan
