/*
 * Writes a region as an SVG document with one black path, whose even-odd fill leaves the holes
 * open.
 */
#include <algorithm>
#include <string>

#include "export/Exports.h"
#include "export/Outline.h"

namespace rgnexport {

std::string SvgText(const ExportShape& shape) {
  // The view takes in the origin and any negative part: a box from -5 to 20 gives left -5 and
  // width 25, one from 3 to 20 gives 0 and 20.
  const win32::LONG left = std::min<win32::LONG>(0, shape.box.left);
  const win32::LONG top = std::min<win32::LONG>(0, shape.box.top);
  const std::string width = std::to_string(std::int64_t(shape.box.right) - left);
  const std::string height = std::to_string(std::int64_t(shape.box.bottom) - top);
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
          "\" viewBox=\"" + std::to_string(left) + " " + std::to_string(top) + " " + width + " " +
          height + "\" shape-rendering=\"crispEdges\">\n";
  text += "<path fill=\"#000000\" fill-rule=\"evenodd\" d=\"";
  text += OutlinePath(shape.rects);
  text += "\"/>\n</svg>\n";
  return text;
}

}  // namespace rgnexport
