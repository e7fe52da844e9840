#pragma once
// A region project file read back into the region engine, in the bitmap's own
// coordinates (no frame offsets): what info, export and apply work on.
#include <cstdint>
#include <string>

#include "platform/win32/Region.h"

namespace cli {

struct ShapeFile {
  std::int32_t runs = 0;       // records in the file
  std::int64_t runPixels = 0;  // their widths added up (overlaps counted twice)
  win32::Region region;        // the union of the runs
};

// Reads and checks the whole file first (throws rgnfile::RgpFormatError,
// forms::FileError), then joins one rectangle per record in file order.
ShapeFile ReadShapeFile(const std::u16string& path);

// The pixels of the region.
std::int64_t RegionArea(const win32::Region& region);

// The number of bands of the region (rectangles sharing top and bottom).
std::int64_t RegionBands(const win32::Region& region);

}  // namespace cli
