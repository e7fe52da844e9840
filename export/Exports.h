#pragma once
// A region written in other formats, each of which, drawn or read back, gives exactly
// the region's pixels. The canvas of the raster formats and of SVG runs from (0, 0) to
// the region's right and bottom edges, so every pixel keeps its coordinates.
#include <cstdint>
#include <span>
#include <string>

#include "platform/win32/Types.h"

namespace rgnexport {

// The region as its banded rectangles, their bounding box and the file's run count.
struct ExportShape {
  std::span<const win32::RECT> rects;
  win32::RECT box;
  std::int32_t runs;
};

// An SVG picture with the outline as one path, filled black with the even-odd rule.
std::string SvgText(const ExportShape& shape);

// A PNG of the canvas: 1-bit grey, shape black on white; with `alpha`, 8-bit grey and
// alpha, shape opaque black, everything else fully transparent. Throws
// std::runtime_error when libpng fails.
std::string PngBytes(const ExportShape& shape, bool alpha);

// An X bitmap of the canvas, shape bits set; `name` prefixes its C identifiers.
std::string XbmText(const ExportShape& shape, const std::string& name);

// {"width", "height", "runs", "rectangles": [[x, y, w, h], ...]}: the banded rectangles.
std::string JsonText(const ExportShape& shape);

// `stem` made a C identifier for XBM: other characters become "_", a leading digit
// gets a "_" in front.
std::string XbmName(const std::string& stem);

}  // namespace rgnexport
