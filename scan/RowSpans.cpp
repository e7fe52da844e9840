/*
 * Groups spans into 4-connected pieces and inverts a span set within a column range. FindPieces
 * first unites overlapping spans of neighbouring rows in a union-find forest, then walks the spans
 * again in row order to number the roots and sum area and edge contact per piece. Both functions
 * need each row's spans sorted and disjoint, and leave the input set unchanged.
 */
#include "scan/RowSpans.h"

#include <numeric>

namespace scan {
namespace {

// Union-find over span indices, with path halving.
struct Forest {
  std::vector<std::uint32_t> parent;
  explicit Forest(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }
  std::uint32_t Root(std::uint32_t i) {
    while (parent[i] != i) {
      parent[i] = parent[parent[i]];
      i = parent[i];
    }
    return i;
  }
  void Join(std::uint32_t a, std::uint32_t b) {
    a = Root(a);
    b = Root(b);
    // The smaller index becomes the root, so a parent never has a larger index than its child.
    if (a != b) parent[a < b ? b : a] = a < b ? a : b;
  }
};

}  // namespace

Pieces FindPieces(const RowSpans& set, std::int32_t edgeTop, std::int32_t edgeBottom,
                  std::int32_t edgeLeft, std::int32_t edgeRight) {
  const std::size_t n = set.spans.size();
  Forest forest(n);
  // Spans of neighbouring rows that share a column are 4-neighbours.
  for (std::int32_t r = 0; r + 1 < set.rows(); ++r) {
    std::size_t a = set.rowStart[r], aEnd = set.rowStart[r + 1];
    std::size_t b = aEnd, bEnd = set.rowStart[r + 2];
    while (a < aEnd && b < bEnd) {
      const Span& sa = set.spans[a];
      const Span& sb = set.spans[b];
      // Ends are exclusive: [2,5) and [4,9) share column 4 and join, while [2,5) and [5,8) meet
      // only at a corner and stay apart.
      if (sa.x0 < sb.x1 && sb.x0 < sa.x1) {
        forest.Join(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
      }
      // The span that ends first cannot reach any later span of the other row, so it is done.
      if (sa.x1 < sb.x1) {
        ++a;
      } else {
        ++b;
      }
    }
  }
  Pieces pieces;
  pieces.label.resize(n);
  std::vector<std::uint32_t> rootLabel(n, UINT32_MAX);
  for (std::int32_t r = 0; r < set.rows(); ++r) {
    const std::int32_t y = set.firstRow + r;
    for (std::size_t i = set.rowStart[r]; i < set.rowStart[r + 1]; ++i) {
      const std::uint32_t root = forest.Root(static_cast<std::uint32_t>(i));
      if (rootLabel[root] == UINT32_MAX) {
        rootLabel[root] = static_cast<std::uint32_t>(pieces.area.size());
        pieces.area.push_back(0);
        pieces.onEdge.push_back(false);
      }
      const std::uint32_t l = rootLabel[root];
      pieces.label[i] = l;
      const Span& s = set.spans[i];
      pieces.area[l] += s.x1 - s.x0;
      if (y == edgeTop || y == edgeBottom || s.x0 == edgeLeft || s.x1 == edgeRight) {
        pieces.onEdge[l] = true;
      }
    }
  }
  return pieces;
}

RowSpans Complement(const RowSpans& set, std::int32_t lo, std::int32_t hi) {
  RowSpans out;
  out.firstRow = set.firstRow;
  out.spans.reserve(set.spans.size() + static_cast<std::size_t>(set.rows()));
  out.rowStart.reserve(set.rowStart.size());
  for (std::int32_t r = 0; r < set.rows(); ++r) {
    // First column not yet covered. With lo 0, hi 10 and spans [2,4) and [7,12), the gaps are
    // [0,2) and [4,7); x ends at 12, so no last gap follows.
    std::int32_t x = lo;
    for (std::size_t i = set.rowStart[r]; i < set.rowStart[r + 1]; ++i) {
      const Span& s = set.spans[i];
      if (s.x1 <= lo || s.x0 >= hi) continue;
      if (s.x0 > x) out.Add(x, s.x0);
      if (s.x1 > x) x = s.x1;
    }
    if (x < hi) out.Add(x, hi);
    out.EndRow();
  }
  return out;
}

}  // namespace scan
