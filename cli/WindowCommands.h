#pragma once
// `rgnform show` (the preview window, as the test display shows it) and `rgnform
// apply` (another program's X11 window).
#include <optional>
#include <string>

#include "cli/Platform.h"

namespace cli {

// Shows the preview shaped by the file, with the bitmap as its picture (without one,
// the shape shows in the preview's blue), until a click on it. Returns the exit status.
int RunShow(const std::u16string& rgpPath, const std::u16string& bitmapPath,
            const Platform& platform, int& argc, char** argv);

struct ApplyRequest {
  std::u16string rgpPath;  // empty with reset
  std::optional<unsigned long> window;
  std::optional<std::string> title;
  int dx = 0, dy = 0;
  bool reset = false;
};

// Shapes (or with reset unshapes) the window named by id or title. Returns 0.
int RunApply(const ApplyRequest& request);

}  // namespace cli
