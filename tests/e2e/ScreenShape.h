#pragma once
// What the screen must show while a shaped preview is up, device pixel by device pixel:
// inside the bitmap's shape the bitmap's colours, each bitmap pixel as the block of
// device pixels between its mapped edges; everywhere else what lay there before.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

#include "tests/support/AsciiBitmap.h"

namespace e2e {

// Where the preview's client area lies inside its window, in logical pixels.
constexpr int kClientDx = 4, kClientDy = 22;

struct ShapeOnScreen {
  const rgntest::AsciiRows* bitmap = nullptr;
  const rgntest::AsciiLegend* legend = nullptr;
  QRect window;  // the preview window on the screen, device pixels
  double ratio = 1;
  // Screen parts not compared outside the preview's window (the main window's frame).
  std::vector<QRect> ignore;
  // Whether `ignore` holds inside the preview's window too, outside the shape: where a
  // window manager recolours the main window's frame as the focus moves.
  bool ignoreInWindow = false;
  // The width of a band on both sides of the window's edge where the desktop draws a
  // shadow of its own, not compared outside the shape (it shows through transparent
  // pixels).
  int shadow = 0;
};

struct ScreenDiff {
  int wrong = 0;              // pixels that differ from what they must show
  int shapeShown = 0;         // shape pixels shown in their colour
  int shape = 0;              // device pixels of the shape on the screen
  QRect bad;                  // the bounds of the wrong pixels
  std::vector<QPoint> first;  // the first few wrong pixels
};

// Compares `shot` with the shape inside the preview's window, with `behind` elsewhere in
// that window (the same screen once the preview is hidden), and outside it with `before`
// (the screen before the preview showed); with `before` null only inside the window.
ScreenDiff CompareShape(const QImage& shot, const QImage* before, const QImage& behind,
                        const ShapeOnScreen& shape);
// Compares two shots outside `ignore`: the pixels that differ.
ScreenDiff CompareScreens(const QImage& a, const QImage& b, const std::vector<QRect>& ignore);

// The colour of a legend character as the screen shows it.
QRgb LegendColour(const rgntest::AsciiLegend& legend, char c);

}  // namespace e2e
