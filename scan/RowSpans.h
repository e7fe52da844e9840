#pragma once
// Sets of pixels kept as sorted, disjoint, non-touching spans per row, and their
// 4-neighbour connected pieces. Keying works on these rather than on a mask, so its
// memory follows the number of spans, not the picture's size.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace scan {

// Pixels x0..x1-1 of one row.
struct Span {
  std::int32_t x0;
  std::int32_t x1;
};

// Rows firstRow .. firstRow + rows() - 1; the spans of row r are
// spans[rowStart[r - firstRow] .. rowStart[r - firstRow + 1]).
struct RowSpans {
  std::int32_t firstRow = 0;
  std::vector<Span> spans;
  std::vector<std::size_t> rowStart{0};

  std::int32_t rows() const { return static_cast<std::int32_t>(rowStart.size()) - 1; }
  // Closes the row being filled.
  void EndRow() { rowStart.push_back(spans.size()); }
  // Appends a span to the row being filled, joining it to the last one when they touch.
  void Add(std::int32_t x0, std::int32_t x1) {
    if (spans.size() > rowStart.back() && spans.back().x1 == x0) {
      spans.back().x1 = x1;
    } else {
      spans.push_back({x0, x1});
    }
  }
};

// Connected pieces of a span set: label of each span (0..count-1) and per piece its
// pixel count and whether one of its spans lies on the given edges.
struct Pieces {
  std::vector<std::uint32_t> label;
  std::vector<std::int64_t> area;
  std::vector<bool> onEdge;
};

// Spans of rows edgeTop and edgeBottom, and spans starting at edgeLeft or ending at
// edgeRight, count as lying on the edge.
Pieces FindPieces(const RowSpans& set, std::int32_t edgeTop, std::int32_t edgeBottom,
                  std::int32_t edgeLeft, std::int32_t edgeRight);

// The pixels of columns lo..hi-1 of each row that `set` does not hold, same rows.
RowSpans Complement(const RowSpans& set, std::int32_t lo, std::int32_t hi);

}  // namespace scan
