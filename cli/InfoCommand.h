#pragma once
// `rgnform info`: what a region project file holds and the region it gives.
#include <string>

namespace cli {

// Prints the figures (or one JSON object with `json`) to stdout; returns 0. Throws
// what reading the file throws.
int RunInfo(const std::u16string& rgpPath, bool json);

}  // namespace cli
