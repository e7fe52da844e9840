#include "scan/PixelScan.h"

namespace scan {
namespace {

constexpr std::uint32_t kColourMask = 0x00FFFFFF;  // the alpha byte is not part of the colour

// A row that may reach the table's end: every store is checked.
bool CollectRowChecked(const std::uint32_t* row, std::int32_t width, std::int32_t y,
                       PixelRec* Pixels, std::int32_t& PixelCount) {
  for (std::int32_t x = 1; x < width; ++x) {
    if ((row[x] & kColourMask) == kColourMask) continue;
    if (PixelCount == rgnfile::kTableLast) return false;
    Pixels[++PixelCount] = PixelRec{x, y};
  }
  return true;
}

}  // namespace

ScanStatus CollectShapePixels(const PixelView& view, PixelRec* Pixels, std::int32_t& PixelCount) {
  const std::int32_t width = view.width;
  for (std::int32_t y = 1; y < view.height; ++y) {
    const std::uint32_t* row = view.bits + y * view.stride;
    if (std::int64_t{PixelCount} + (width - 1) > rgnfile::kTableLast) {
      if (!CollectRowChecked(row, width, y, Pixels, PixelCount)) return ScanStatus::TooManyPixels;
      continue;
    }
    // Branch-free: the candidate always goes to the next free slot and the count moves
    // on only for a shape pixel. The row fits, so the slot stays within the table.
    std::int32_t count = PixelCount;
    for (std::int32_t x = 1; x < width; ++x) {
      Pixels[count + 1] = PixelRec{x, y};
      count += (row[x] & kColourMask) != kColourMask;
    }
    PixelCount = count;
  }
  return ScanStatus::Ok;
}

void MergeRuns(const PixelRec* Pixels, std::int32_t PixelCount, rgnfile::RunRec* Runs,
               std::int32_t& RunCount) {
  // The current run lives in registers and is stored at its slot after every pixel,
  // so a new run costs no branch (noise would mispredict half of them).
  std::int32_t count = RunCount;
  rgnfile::RunRec run = Runs[count];
  PixelRec prev = Pixels[0];
  for (std::int32_t i = 1; i <= PixelCount; ++i) {
    const PixelRec p = Pixels[i];
    const bool continues =
        (static_cast<std::uint32_t>(prev.X) + 1 == static_cast<std::uint32_t>(p.X)) & (prev.Y == p.Y);
    count += !continues;
    run.X = continues ? run.X : p.X;
    run.Y = continues ? run.Y : p.Y;
    run.Width = continues ? run.Width + 1 : 1;
    Runs[count] = run;
    prev = p;
  }
  RunCount = count;
}

}  // namespace scan
