#pragma once
// Inside the scan: the lists being filled and the vector kernels.
#include <cstdint>

#include "scan/PixelScan.h"

namespace scan::detail {

// The lists while a picture is scanned. A row has at most one run open at a time: it
// started at openX and is written when the first white pixel behind it (or the row's
// end) is reached.
struct ScanLists {
  PixelRec* Pixels;
  std::int32_t& PixelCount;
  rgnfile::RunRec* Runs;  // null when only pixels are collected
  std::int32_t& RunCount;
  std::int32_t openX = 0;
};

// Pixels per chunk of a row; a chunk goes the fast way when the table has room for it
// rounded up to 8 (the kernels store 8 candidate slots at a time).
constexpr std::int32_t kChunk = 1024;

// True when the scan uses the AVX2 kernel: the processor has it and it is enabled.
bool HasAvx2Kernel();

// Enables or disables the AVX2 kernel (tests run both kernels); enabled at start.
void EnableAvx2Kernel(bool enabled);

// Scans row[x0..x1) of row y (x1 - x0 <= kChunk) into the lists; `open` says whether
// a run is open at x0 and afterwards at x1.
void ChunkAvx2(const std::uint32_t* row, std::int32_t x0, std::int32_t x1, std::int32_t y, bool& open,
               ScanLists& l);

// MergeRuns with the AVX2 kernel (call only when HasAvx2Kernel()): the pixels that
// start a run are found eight at a time, and each run is written once.
void MergeRunsAvx2(const PixelRec* Pixels, std::int32_t PixelCount, rgnfile::RunRec* Runs,
                   std::int32_t& RunCount);

}  // namespace scan::detail
