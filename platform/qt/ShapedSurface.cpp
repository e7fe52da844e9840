/*
 * Composes a shaped window's image in layers, each painted over the one before: non-client part,
 * back colour, picture, and last the clearing of everything outside the shape. Positions go from
 * logical to device pixels through the layout's DeviceMap, so neighbouring areas meet at the same
 * mapped edge without gaps or overlaps. The picture and the clearing write straight into the scan
 * lines, and so rely on 32-bit pixels and on bounds cut to the image.
 */
#include "platform/qt/ShapedSurface.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

namespace qtk {
namespace {

// For each device pixel of [Edge(origin), Edge(origin + count)), the logical pixel
// (0 to count - 1) whose mapped edges enclose it.
std::vector<int> SourceIndex(const DeviceMap& map, int origin, int count) {
  std::vector<int> index;
  if (count <= 0) return index;
  index.reserve(std::size_t(map.Edge(origin + count) - map.Edge(origin)));
  for (int i = 0; i < count; ++i) {
    // If Edge gives 0, 2, 3 for 0, 1, 2, the result is 0, 0, 1: the first pixel is two device
    // pixels wide, the second one. A pixel whose edges coincide gets no entry and is not drawn.
    const int span = map.Edge(origin + i + 1) - map.Edge(origin + i);
    index.insert(index.end(), std::size_t(std::max(span, 0)), i);
  }
  return index;
}

// Half-open, and does nothing when `from` is not below `to`; ClearOutside relies on that where
// rectangles touch.
void FillSpan(std::uint32_t* row, int from, int to, std::uint32_t value) {
  if (from < to) std::fill(row + from, row + to, value);
}

// The picture, block by block, inside the client area (cut at the client's edges).
void DrawPicture(QImage& out, const SurfaceLayout& s) {
  const QImage& pic = *s.picture;
  const int width = std::min(pic.width(), s.window.width() - s.client.left() - s.client.right());
  const int height = std::min(pic.height(), s.window.height() - s.client.top() - s.client.bottom());
  if (width <= 0 || height <= 0) return;
  const std::vector<int> cols = SourceIndex(s.map, s.client.left(), width);
  const std::vector<int> rows = SourceIndex(s.map, s.client.top(), height);
  const int x0 = s.map.Edge(s.client.left()), y0 = s.map.Edge(s.client.top());
  // Entry 0 of `cols` and `rows` belongs to x0 and y0; the limits keep the writes from passing the
  // image's right and bottom edges.
  const int xs = std::min<int>(int(cols.size()), out.width() - x0);
  const int ys = std::min<int>(int(rows.size()), out.height() - y0);
  for (int dy = 0; dy < ys; ++dy) {
    auto* dst = reinterpret_cast<std::uint32_t*>(out.scanLine(y0 + dy)) + x0;
    if (dy > 0 && rows[std::size_t(dy)] == rows[std::size_t(dy - 1)]) {
      // Same bitmap row as the device row above: copy it.
      std::memcpy(dst, reinterpret_cast<const std::uint32_t*>(out.constScanLine(y0 + dy - 1)) + x0,
                  std::size_t(xs) * 4);
      continue;
    }
    const auto* src =
        reinterpret_cast<const std::uint32_t*>(pic.constScanLine(rows[std::size_t(dy)]));
    // The top byte of an RGB32 pixel is no alpha value, so it is set to opaque here.
    for (int dx = 0; dx < xs; ++dx) dst[dx] = src[cols[std::size_t(dx)]] | 0xFF000000u;
  }
}

// Alpha 0 (all channels 0, premultiplied) on every device pixel outside the shape.
void ClearOutside(QImage& out, const SurfaceLayout& s) {
  const int w = out.width(), h = out.height();
  auto clearRows = [&](int from, int to) {
    for (int y = std::max(from, 0); y < std::min(to, h); ++y)
      std::memset(out.scanLine(y), 0, std::size_t(w) * 4);
  };
  // The first device row not settled yet. Bands must come from top to bottom: rows between it and
  // the next band are cleared, so after a band ending at row 3, one starting at 5 clears rows 3
  // and 4. With an empty shape the last call clears the whole image.
  int nextRow = 0;
  const std::span<const QRect> rects = s.shape;
  for (std::size_t i = 0; i < rects.size();) {
    // One band: the rectangles that share this top and bottom, left to right.
    std::size_t end = i + 1;
    while (end < rects.size() && rects[end].y() == rects[i].y() &&
           rects[end].height() == rects[i].height())
      ++end;
    const int top = std::max(s.map.Edge(rects[i].y()), nextRow);
    const int bottom = std::min(s.map.Edge(rects[i].y() + rects[i].height()), h);
    clearRows(nextRow, top);
    for (int y = top; y < bottom; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
      // Clears the gaps between rectangles, which must run left to right. In a row 10 wide with
      // rectangles at 2 to 4 and 6 to 8, it clears 0 to 2, 4 to 6 and 8 to 10.
      int x = 0;
      for (std::size_t k = i; k < end; ++k) {
        const int left = std::clamp(s.map.Edge(rects[k].x()), 0, w);
        FillSpan(row, x, left, 0);
        x = std::max(x, std::clamp(s.map.Edge(rects[k].x() + rects[k].width()), 0, w));
      }
      FillSpan(row, x, w, 0);
    }
    nextRow = std::max(nextRow, bottom);
    i = end;
  }
  clearRows(nextRow, h);
}

}  // namespace

QImage ComposeShapedSurface(const SurfaceLayout& s) {
  QImage out(s.map.Size(s.window), QImage::Format_ARGB32_Premultiplied);
  // A null image, as for an empty size or failed allocation, goes back to the caller as it is.
  if (out.isNull()) return out;
  // A new QImage has undefined contents, and without a non-client painter nothing else fills the
  // frame area.
  out.fill(Qt::transparent);
  if (s.nonClient) {
    // The block ends the painter before the scan lines are written directly.
    QPainter p(&out);
    p.scale(s.map.ratio, s.map.ratio);
    s.nonClient(p);
  }
  const QRect client =
      s.map.Rect(QRect(QPoint(s.client.left(), s.client.top()), s.window.shrunkBy(s.client)))
          .intersected(out.rect());
  const std::uint32_t back = s.backColor.rgb() | 0xFF000000u;
  for (int y = client.top(); y <= client.bottom(); ++y)
    FillSpan(reinterpret_cast<std::uint32_t*>(out.scanLine(y)), client.left(),
             client.left() + client.width(), back);
  if (s.picture && !s.picture->isNull()) DrawPicture(out, s);
  // Has to come last: the steps above paint plain rectangles without regard to the shape.
  ClearOutside(out, s);
  return out;
}

}  // namespace qtk
