#pragma once
// The whole picture of a shaped window, made once in device pixels: frame and caption,
// the client area's back colour and background picture, and alpha 0 outside the shape.
// Painting the window is then one copy of this image, with no clipping to tens of
// thousands of rectangles, and compositors that ignore X SHAPE still show only the shape.
#include <QColor>
#include <QImage>
#include <QMargins>
#include <functional>
#include <span>

#include "platform/qt/DeviceMap.h"

class QPainter;

namespace qtk {

struct SurfaceLayout {
  QSize window;                     // outer size, logical pixels
  QMargins client;                  // the client area's offsets inside the window
  QColor backColor;                 // fills the client area where the picture does not reach
  const QImage* picture = nullptr;  // RGB32, drawn at the client's top-left, may be null
  // Paints frame and caption in logical coordinates over the whole window; may be empty.
  std::function<void(QPainter&)> nonClient;
  // The shape: y-x banded rectangles in logical window coordinates, inside the window.
  std::span<const QRect> shape;
  DeviceMap map;
};

// ARGB32 premultiplied, of the window's device size. Each bitmap pixel becomes the block
// of device pixels between its mapped edges; every device pixel outside the mapped shape
// is transparent and every one inside is opaque.
QImage ComposeShapedSurface(const SurfaceLayout& layout);

}  // namespace qtk
