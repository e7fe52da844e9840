#pragma once
// `rgnform export`: a region project file as SVG, PNG, XBM or JSON.
#include <string>

namespace cli {

enum class ExportFormat { Svg, Png, Xbm, Json };

// Writes the file's region to `output` in `format` through the toolkit's safe writer
// (whole or not at all). `alpha`: a PNG with an alpha mask instead of 1-bit grey.
// Returns 0; throws the failure to report.
int RunExport(const std::u16string& rgpPath, ExportFormat format, const std::u16string& output,
              bool alpha);

}  // namespace cli
