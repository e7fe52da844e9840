#pragma once
// `rgnform scan`: bitmaps to region project files, in parallel, with the main
// window's bytes for default options.
#include <string>
#include <vector>

#include "cli/Platform.h"
#include "scan/KeyOptions.h"

namespace cli {

struct ScanRequest {
  std::vector<std::u16string> bitmaps;
  std::u16string output;     // -o: the one bitmap's project file
  std::u16string outputDir;  // -d: OUTDIR/NAME.rgp for NAME.ext
  unsigned jobs = 0;         // 0: one per core
  scan::KeyOptions key;
  bool quiet = false;  // no progress bar even on a terminal
};

// Where each bitmap's project file goes. Throws UsageError for -o with several bitmaps.
std::vector<std::u16string> ScanOutputs(const ScanRequest& request);

// Scans every bitmap; a failure is reported and the others are still done. Returns 0
// when all succeeded, 1 otherwise.
int RunScan(const ScanRequest& request, const Platform& platform);

}  // namespace cli
