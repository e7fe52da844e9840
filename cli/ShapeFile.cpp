/*
 * Turns a region project file into a region and measures regions. ReadShapeFile loads the records
 * into a temporary table and joins them one by one, while RegionArea and RegionBands work from a
 * region's rectangle list alone.
 */
#include "cli/ShapeFile.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "rgnfile/RgpReader.h"
#include "rgnfile/RunRec.h"

namespace cli {

ShapeFile ReadShapeFile(const std::u16string& path) {
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  // The reader's table, as the region builder makes it: zero pages until used.
  std::unique_ptr<rgnfile::RunRec[], Free> table(
      static_cast<rgnfile::RunRec*>(std::calloc(rgnfile::kTableLast + 1, sizeof(rgnfile::RunRec))));
  if (!table) throw std::bad_alloc();
  ShapeFile shape;
  std::int32_t n = 0;
  rgnfile::ReadRgpFile(path, table.get(), n);
  shape.runs = n;
  for (std::int32_t i = 1; i <= n; ++i) {
    const rgnfile::RunRec& r = table[static_cast<std::size_t>(i)];  // 1..n, n >= 0
    if (r.Width > 0) shape.runPixels += r.Width;
    // Edges beyond 32 bits are cut at the limit rather than wrapped.
    const std::int64_t right = std::min<std::int64_t>(std::int64_t(r.X) + r.Width, INT32_MAX);
    // A record is one pixel row: X 3, Y 5, Width 4 becomes the rectangle 3, 5, 7, 6, with right
    // and bottom exclusive.
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(r.Y) + 1, INT32_MAX);
    shape.region.UnionRect(
        win32::RECT{r.X, r.Y, static_cast<win32::LONG>(right), static_cast<win32::LONG>(bottom)});
  }
  return shape;
}

std::int64_t RegionArea(const win32::Region& region) {
  std::int64_t area = 0;
  for (const win32::RECT& r : region.Rects())
    area += (std::int64_t(r.right) - r.left) * (std::int64_t(r.bottom) - r.top);
  return area;
}

std::int64_t RegionBands(const win32::Region& region) {
  std::int64_t bands = 0;
  bool first = true;
  win32::LONG top = 0;
  for (const win32::RECT& r : region.Rects()) {
    // Counts changes of top, so rectangles of one band must follow each other: tops 2, 2, 5 give
    // 2. The flag is needed because a first band at top 0 equals the initial value.
    if (first || r.top != top) ++bands;
    first = false;
    top = r.top;
  }
  return bands;
}

}  // namespace cli
