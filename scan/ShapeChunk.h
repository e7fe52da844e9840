#pragma once
// Inside the scan: the lists being filled, the vector kernels and which one runs.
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

// The ways a chunk is scanned and pixels are merged; all give the same lists.
enum class Kernel {
  Portable,  // plain C++, for every processor
  Sse2,      // x86-64 (SSE2 is part of every such processor)
  Avx2,      // x86-64 processors with AVX2, BMI2 and POPCNT, checked at run time
};

// True when this build and processor can run kernel k.
bool KernelAvailable(Kernel k);

// The kernel the scan uses; at start the fastest one available.
Kernel ActiveKernel();

// Makes the scan use kernel k (tests and benchmarks run each one); false, and nothing
// changed, when k is not available here.
bool UseKernel(Kernel k);

// True when the processor has what the AVX2 kernel needs.
bool CpuHasAvx2();

// Scan row[x0..x1) of row y (x1 - x0 <= kChunk) into the lists; `open` says whether
// a run is open at x0 and afterwards at x1. Each may store up to 8 candidate slots
// past the last pixel found (the caller checks the room).
void ChunkAvx2(const std::uint32_t* row, std::int32_t x0, std::int32_t x1, std::int32_t y,
               bool& open, ScanLists& l);
void ChunkSse2(const std::uint32_t* row, std::int32_t x0, std::int32_t x1, std::int32_t y,
               bool& open, ScanLists& l);

// The merge rule for one pixel: it starts a run unless it lies right of its predecessor
// in the same row (compared in unsigned arithmetic, so no value overflows).
inline bool StartsRun(const PixelRec& prev, const PixelRec& p) {
  return !((static_cast<std::uint32_t>(prev.X) + 1 == static_cast<std::uint32_t>(p.X)) &
           (prev.Y == p.Y));
}

// Adds `by` pixels to a run's width (wrapping, as the merge of odd input may).
inline void Widen(rgnfile::RunRec& run, std::int32_t by) {
  run.Width = static_cast<std::int32_t>(static_cast<std::uint32_t>(run.Width) +
                                        static_cast<std::uint32_t>(by));
}

// MergeRuns with a vector kernel (call only when it is available): the pixels that
// start a run are found eight at a time, and each run is written once.
void MergeRunsAvx2(const PixelRec* Pixels, std::int32_t PixelCount, rgnfile::RunRec* Runs,
                   std::int32_t& RunCount);
void MergeRunsSse2(const PixelRec* Pixels, std::int32_t PixelCount, rgnfile::RunRec* Runs,
                   std::int32_t& RunCount);

}  // namespace scan::detail
