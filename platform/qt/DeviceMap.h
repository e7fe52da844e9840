#pragma once
// Logical window pixels to device pixels at a window's device pixel ratio.
//
// Every edge (a run's ends, the frame margins, the window's outer size) goes through
// the one function `Edge`, so neighbouring rectangles stay neighbours and the picture,
// the X shape and the alpha outside the shape cover exactly the same device pixels,
// also at fractional ratios. Positions and sizes are never rounded separately.
#include <QRect>
#include <cmath>

namespace qtk {

struct DeviceMap {
  double ratio = 1.0;

  // round(v × ratio), halves away from zero: what Qt uses for a window's native size.
  int Edge(int v) const { return ratio == 1.0 ? v : static_cast<int>(std::lround(v * ratio)); }
  // The device rectangle whose edges are the mapped logical edges.
  QRect Rect(const QRect& r) const {
    const int left = Edge(r.x()), top = Edge(r.y());
    return QRect(left, top, Edge(r.x() + r.width()) - left, Edge(r.y() + r.height()) - top);
  }
  QSize Size(const QSize& s) const { return QSize(Edge(s.width()), Edge(s.height())); }
};

}  // namespace qtk
