/*
 * Writes the region's size, run count and rectangles as one line of JSON, with keys in insertion
 * order.
 */
#include <nlohmann/json.hpp>

#include "export/Exports.h"

namespace rgnexport {

std::string JsonText(const ExportShape& shape) {
  nlohmann::ordered_json j;
  j["width"] = shape.box.right;
  j["height"] = shape.box.bottom;
  j["runs"] = shape.runs;
  nlohmann::ordered_json rects = nlohmann::ordered_json::array();
  rects.get_ref<nlohmann::ordered_json::array_t&>().reserve(shape.rects.size());
  // Widened before subtracting, since right - left can exceed the range of LONG.
  for (const win32::RECT& r : shape.rects)
    rects.push_back(
        {r.left, r.top, std::int64_t(r.right) - r.left, std::int64_t(r.bottom) - r.top});
  j["rectangles"] = std::move(rects);
  return j.dump() + "\n";
}

}  // namespace rgnexport
