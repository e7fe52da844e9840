/*
 * Finds the shape's runs by working on spans of pixels in a row instead of single pixels. Classify
 * turns the pixels into background spans, Complement swaps background and shape, and Filter keeps
 * or drops connected pieces by the labels FindPieces gave them. KeyedScan chains these steps, each
 * on the result of the one before, and writes runs only after the pixel count has passed the
 * limit.
 */
#include "scan/KeyedScan.h"

#include <cstdlib>

#include "scan/RowSpans.h"

namespace scan {
namespace {

// Tells background pixels by colour and alpha.
class BackgroundTest {
 public:
  explicit BackgroundTest(const KeyOptions& o)
      : keys_(o.keys),
        tolerance_(o.tolerance),
        alphaBelow_(static_cast<std::uint32_t>(o.alphaBelow)) {}

  bool operator()(std::uint32_t argb) const {
    if ((argb >> 24) < alphaBelow_) return true;
    const std::uint32_t rgb = argb & 0xFFFFFF;
    for (std::uint32_t key : keys_) {
      if (tolerance_ == 0) {
        if (rgb == key) return true;
        continue;
      }
      // With key 0xFFFFFF and tolerance 2, a red of 0xFD (distance 2) still matches and 0xFC
      // (distance 3) does not.
      if (Near(rgb >> 16, key >> 16) && Near((rgb >> 8) & 0xFF, (key >> 8) & 0xFF) &&
          Near(rgb & 0xFF, key & 0xFF))
        return true;
    }
    return false;
  }

 private:
  bool Near(std::uint32_t a, std::uint32_t b) const {
    return std::abs(static_cast<int>(a & 0xFF) - static_cast<int>(b)) <= tolerance_;
  }
  // A reference into the options, which must outlive this object.
  const std::vector<std::uint32_t>& keys_;
  int tolerance_;
  std::uint32_t alphaBelow_;
};

// Background spans of rows y0..H-1, columns x0..W-1.
RowSpans Classify(const PixelView& view, const BackgroundTest& isBackground, std::int32_t x0,
                  std::int32_t y0) {
  RowSpans set;
  set.firstRow = y0;
  for (std::int32_t y = y0; y < view.height; ++y) {
    const std::uint32_t* row = view.bits + static_cast<std::ptrdiff_t>(y) * view.stride;
    std::int32_t x = x0;
    while (x < view.width) {
      while (x < view.width && !isBackground(row[x])) ++x;
      const std::int32_t start = x;
      while (x < view.width && isBackground(row[x])) ++x;
      if (x > start) set.Add(start, x);
    }
    // Rows without a span are ended too, so index r in rowStart stays row firstRow + r.
    set.EndRow();
  }
  return set;
}

// Keeps the spans whose piece `keep` says yes to; same rows.
template <typename Keep>
RowSpans Filter(const RowSpans& set, const Pieces& pieces, Keep keep) {
  RowSpans out;
  out.firstRow = set.firstRow;
  for (std::int32_t r = 0; r < set.rows(); ++r) {
    // Labels go by span index, so `pieces` must come from this very set.
    for (std::size_t i = set.rowStart[r]; i < set.rowStart[r + 1]; ++i) {
      if (keep(pieces.label[i])) out.Add(set.spans[i].x0, set.spans[i].x1);
    }
    out.EndRow();
  }
  return out;
}

// Rows of `set` from `firstRow` on.
RowSpans DropRowsAbove(RowSpans set, std::int32_t firstRow) {
  if (firstRow <= set.firstRow) return set;
  const std::size_t skip = static_cast<std::size_t>(firstRow - set.firstRow);
  if (skip >= set.rowStart.size()) return RowSpans{firstRow, {}, {0}};
  const std::size_t cut = set.rowStart[skip];
  RowSpans out;
  out.firstRow = firstRow;
  out.spans.assign(set.spans.begin() + static_cast<std::ptrdiff_t>(cut), set.spans.end());
  out.rowStart.clear();
  // Offsets are rebased on the first kept span: {0, 2, 3, 5} with skip 1 has cut 2 and becomes {0,
  // 1, 3}.
  for (std::size_t r = skip; r < set.rowStart.size(); ++r)
    out.rowStart.push_back(set.rowStart[r] - cut);
  return out;
}

}  // namespace

ScanStatus KeyedScan(const PixelView& view, const KeyOptions& options, rgnfile::RunRec* Runs,
                     std::int32_t& RunCount) {
  RunCount = 0;
  const std::int32_t first = options.allRows ? 0 : 1;  // first scanned row and column
  const std::int32_t width = view.width, height = view.height;
  if (width <= first || height <= first) return ScanStatus::Ok;
  const BackgroundTest isBackground(options);

  // Key and alpha; with borderOnly over the whole picture, since what is connected to
  // its edge may pass through row 0 and column 0.
  RowSpans background;
  if (options.borderOnly) {
    RowSpans all = Classify(view, isBackground, 0, 0);
    const Pieces pieces = FindPieces(all, 0, height - 1, 0, width);
    all = Filter(all, pieces, [&](std::uint32_t l) { return bool(pieces.onEdge[l]); });
    // Only rows are cut; a span may still begin in column 0, so Complement is given the column
    // range.
    background = DropRowsAbove(std::move(all), first);
  } else {
    background = Classify(view, isBackground, first, first);
  }
  RowSpans shape = Complement(background, first, width);

  if (options.minIsland > 1) {
    const Pieces pieces = FindPieces(shape, first, height - 1, first, width);
    shape =
        Filter(shape, pieces, [&](std::uint32_t l) { return pieces.area[l] >= options.minIsland; });
  }
  // Runs after the islands are gone, so a dropped island counts as part of the hole around it: 20
  // pixels around an island of 1 are measured as 21.
  if (options.fillHoles > 1) {
    RowSpans holes = Complement(shape, first, width);
    const Pieces pieces = FindPieces(holes, first, height - 1, first, width);
    // What is kept here stays background; a hole left out turns into shape at the next Complement.
    holes = Filter(holes, pieces, [&](std::uint32_t l) {
      return pieces.onEdge[l] || pieces.area[l] >= options.fillHoles;
    });
    shape = Complement(holes, first, width);
  }

  std::int64_t pixels = 0;
  for (const Span& s : shape.spans) pixels += s.x1 - s.x0;
  // Checked before the first store, so on this return RunCount is still 0 and Runs untouched.
  if (pixels > rgnfile::kTableLast) return ScanStatus::TooManyPixels;
  for (std::int32_t r = 0; r < shape.rows(); ++r) {
    for (std::size_t i = shape.rowStart[r]; i < shape.rowStart[r + 1]; ++i) {
      const Span& s = shape.spans[i];
      // x1 is exclusive: x0 = 3 and x1 = 7 give Width 4. Counting up before the store leaves slot
      // 0 alone.
      Runs[++RunCount] = rgnfile::RunRec{s.x0, shape.firstRow + r, s.x1 - s.x0};
    }
  }
  return ScanStatus::Ok;
}

}  // namespace scan
