#pragma once
// The scan with keying options: background by key colours (with a tolerance) and by
// alpha, then only the background connected to the picture's edge, then small pieces
// of shape dropped, then small enclosed holes filled. With default options it gives
// exactly the runs of CollectShapePixels and MergeRuns.
#include <cstdint>

#include "rgnfile/RunRec.h"
#include "scan/KeyOptions.h"
#include "scan/PixelScan.h"

namespace scan {

// Writes the shape's runs, in scan order, at Runs[1..RunCount] (a table of
// kTableLast + 1 slots; slot 0 is never written). Returns TooManyPixels, with
// RunCount 0, when the shape has more than kTableLast pixels.
ScanStatus KeyedScan(const PixelView& view, const KeyOptions& options, rgnfile::RunRec* Runs,
                     std::int32_t& RunCount);

}  // namespace scan
