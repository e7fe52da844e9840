/*
 * Reads a project file, works out the figures of its region and prints them as aligned text or as
 * one JSON object. All figures are taken before the output form is chosen, so both forms report
 * the same values. The output is put together in one string and written at the end, so a file that
 * cannot be read leaves stdout empty.
 */
#include "cli/InfoCommand.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/Failure.h"
#include "cli/Language.h"
#include "cli/ShapeFile.h"

namespace cli {

int RunInfo(const std::u16string& rgpPath, bool json) {
  const ShapeFile shape = ReadShapeFile(rgpPath);
  const win32::RECT box = shape.region.Box();
  // Counts are widened to 64 bits so that they match the %lld conversions and the JSON numbers on
  // every platform.
  const auto rects = static_cast<std::int64_t>(shape.region.Rects().size());
  const std::int64_t bands = RegionBands(shape.region);
  const std::int64_t pixels = RegionArea(shape.region);
  std::string out;
  if (json) {
    // The ordered type keeps the keys in the order they are added; the plain json type would sort
    // them by name.
    nlohmann::ordered_json j;
    // PathText replaces bytes that are no UTF-8, which matters because dump throws on invalid
    // UTF-8.
    j["file"] = PathText(rgpPath);
    j["runs"] = shape.runs;
    j["shape_pixels"] = pixels;
    j["bounding_box"] = {{"left", box.left},
                         {"top", box.top},
                         {"right", box.right},
                         {"bottom", box.bottom},
                         {"width", std::int64_t(box.right) - box.left},
                         {"height", std::int64_t(box.bottom) - box.top}};
    j["region"] = {{"rectangles", rects}, {"bands", bands}};
    out = j.dump(2) + "\n";
  } else {
    char text[512];
    // Say picks the format string at run time, so both versions must have the same conversions in
    // the same order as the arguments. The string it returns lives until the end of this call,
    // which keeps the c_str() pointer valid.
    std::snprintf(text, sizeof text,
                  Say("ラン数            %d\n"
                      "形の点の数        %lld\n"
                      "外接矩形          (%d, %d) - (%d, %d)  %lld x %lld\n"
                      "リージョン        矩形 %lld 個、帯 %lld 本\n",
                      "runs              %d\n"
                      "shape pixels      %lld\n"
                      "bounding box      (%d, %d) - (%d, %d)  %lld x %lld\n"
                      "region            %lld rectangles in %lld bands\n")
                      .c_str(),
                  shape.runs, static_cast<long long>(pixels), box.left, box.top, box.right,
                  box.bottom, static_cast<long long>(std::int64_t(box.right) - box.left),
                  static_cast<long long>(std::int64_t(box.bottom) - box.top),
                  static_cast<long long>(rects), static_cast<long long>(bands));
    out = text;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

}  // namespace cli
