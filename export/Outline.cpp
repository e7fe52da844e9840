#include "export/Outline.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "export/Bands.h"

namespace rgnexport {
namespace {

using win32::LONG;
using win32::RECT;

// A horizontal edge on line y from x `from` to x `to` (to > from: rightwards, the top
// of pixels below; to < from: leftwards, the bottom of pixels above).
struct HEdge {
  LONG y, from, to;
  bool used = false;
};

// Every contour is walked through its edges: at a vertex, any unused edge leaving it
// continues the walk (each vertex has as many edges in as out, so a walk can only end
// where it began). Where two contours touch at a corner, either choice is right.
class Tracer {
 public:
  explicit Tracer(std::span<const RECT> rects) : rects_(rects), bands_(SplitBands(rects)) {
    leftUsed_.assign(rects.size(), false);
    rightUsed_.assign(rects.size(), false);
    for (const Band& band : bands_) {
      byTop_.push_back(band.top);
      byBottom_.push_back(band.bottom);
    }
    BuildHorizontalEdges();
  }

  std::string Trace() {
    // Walk marks edges used and never adds any, so the references stay valid.
    for (HEdge& edge : rightward_) {
      if (!edge.used) Walk(edge);
    }
    for (HEdge& edge : leftward_) {
      if (!edge.used) Walk(edge);
    }
    if (!out_.empty() && out_.back() == ' ') out_.pop_back();
    return std::move(out_);
  }

 private:
  // Line y separates the band ending there (above) from the band starting there (below);
  // the edges are where exactly one of them covers the line.
  void BuildHorizontalEdges() {
    std::vector<LONG> lines;
    for (const Band& b : bands_) {
      lines.push_back(b.top);
      lines.push_back(b.bottom);
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    for (LONG y : lines) {
      const Band* above = BandEndingAt(y);
      const Band* below = BandStartingAt(y);
      const std::span<const RECT> a = above
                                          ? rects_.subspan(above->first, above->last - above->first)
                                          : std::span<const RECT>();
      const std::span<const RECT> b = below
                                          ? rects_.subspan(below->first, below->last - below->first)
                                          : std::span<const RECT>();
      Difference(b, a, [&](LONG x0, LONG x1) { rightward_.push_back({y, x0, x1}); });
      Difference(a, b, [&](LONG x0, LONG x1) { leftward_.push_back({y, x1, x0}); });
    }
    // Sorted by start vertex for the look-ups of the walk.
    auto byStart = [](const HEdge& p, const HEdge& q) {
      return p.y != q.y ? p.y < q.y : p.from < q.from;
    };
    std::sort(rightward_.begin(), rightward_.end(), byStart);
    std::sort(leftward_.begin(), leftward_.end(), byStart);
  }

  // Calls emit(x0, x1) for each maximal span covered by p and not by q.
  template <typename Emit>
  static void Difference(std::span<const RECT> p, std::span<const RECT> q, Emit emit) {
    std::size_t j = 0;
    for (const RECT& r : p) {
      LONG x = r.left;
      while (j < q.size() && q[j].right <= x) ++j;
      std::size_t k = j;
      while (x < r.right) {
        if (k < q.size() && q[k].left < r.right) {
          if (q[k].left > x) emit(x, q[k].left);
          x = std::max(x, q[k].right);
          ++k;
        } else {
          emit(x, r.right);
          x = r.right;
        }
      }
    }
  }

  const Band* BandStartingAt(LONG y) const {
    const auto it = std::lower_bound(byTop_.begin(), byTop_.end(), y);
    return it != byTop_.end() && *it == y ? &bands_[static_cast<std::size_t>(it - byTop_.begin())]
                                          : nullptr;
  }
  const Band* BandEndingAt(LONG y) const {
    const auto it = std::lower_bound(byBottom_.begin(), byBottom_.end(), y);
    return it != byBottom_.end() && *it == y
               ? &bands_[static_cast<std::size_t>(it - byBottom_.begin())]
               : nullptr;
  }

  // Index of the band's rectangle whose left (or right) edge is x, or npos.
  std::size_t RectWithEdge(const Band* band, LONG x, bool left) const {
    if (band == nullptr) return npos;
    const RECT* first = rects_.data() + band->first;
    const RECT* last = rects_.data() + band->last;
    const RECT* it =
        left ? std::lower_bound(first, last, x, [](const RECT& r, LONG v) { return r.left < v; })
             : std::lower_bound(first, last, x, [](const RECT& r, LONG v) { return r.right < v; });
    if (it == last || (left ? it->left : it->right) != x) return npos;
    return static_cast<std::size_t>(it - rects_.data());
  }

  static HEdge* EdgeFrom(std::vector<HEdge>& edges, LONG x, LONG y) {
    const auto it = std::lower_bound(edges.begin(), edges.end(), std::pair<LONG, LONG>{y, x},
                                     [](const HEdge& e, const std::pair<LONG, LONG>& v) {
                                       return e.y != v.first ? e.y < v.first : e.from < v.second;
                                     });
    return it != edges.end() && it->y == y && it->from == x && !it->used ? &*it : nullptr;
  }

  void Number(LONG v) {
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    out_.append(text, end);
  }

  void Walk(HEdge& start) {
    const LONG x0 = start.from, y0 = start.y;
    out_ += 'M';
    Number(x0);
    out_ += ' ';
    Number(y0);
    LONG x = x0, y = y0;
    HEdge* h = &start;
    char pendingDir = 0;  // a vertical move not yet written: 'd' down or 'u' up
    LONG pendingY = 0;
    for (;;) {
      if (h != nullptr) {
        if (pendingDir != 0) {
          out_ += 'V';
          Number(pendingY);
          pendingDir = 0;
        }
        h->used = true;
        x = h->to;
        out_ += 'H';
        Number(x);
      } else {
        // A vertical edge leaving (x, y): down the right side of a rectangle of the band
        // starting here, or up the left side of one of the band ending here.
        std::size_t i = RectWithEdge(BandStartingAt(y), x, false);
        char dir = 'd';
        if (i == npos || rightUsed_[i]) {
          i = RectWithEdge(BandEndingAt(y), x, true);
          dir = 'u';
          if (i == npos || leftUsed_[i]) break;  // cannot happen on a closed contour
        }
        if (dir == 'd') {
          rightUsed_[i] = true;
          y = rects_[i].bottom;
        } else {
          leftUsed_[i] = true;
          y = rects_[i].top;
        }
        if (pendingDir != 0 && pendingDir != dir) {
          out_ += 'V';
          Number(pendingY);
        }
        pendingDir = dir;
        pendingY = y;
      }
      if (x == x0 && y == y0) break;
      h = EdgeFrom(rightward_, x, y);
      if (h == nullptr) h = EdgeFrom(leftward_, x, y);
    }
    if (pendingDir != 0) {
      out_ += 'V';
      Number(pendingY);
    }
    out_ += "Z ";
  }

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::span<const RECT> rects_;
  std::vector<Band> bands_;
  std::vector<LONG> byTop_, byBottom_;
  std::vector<bool> leftUsed_, rightUsed_;
  std::vector<HEdge> rightward_, leftward_;
  std::string out_;
};

}  // namespace

std::string OutlinePath(std::span<const win32::RECT> rects) { return Tracer(rects).Trace(); }

}  // namespace rgnexport
