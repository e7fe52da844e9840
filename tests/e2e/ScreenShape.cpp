/*
 * Checks screenshots pixel by pixel and gathers the mismatches in a ScreenDiff. CompareShape walks
 * the device pixels, maps each one inside the window back to a bitmap pixel through LogicalOf, and
 * takes the colour expected there from the legend, `behind` or `before`. CompareScreens needs no
 * shape and sets two shots side by side.
 */
#include "tests/e2e/ScreenShape.h"

#include <algorithm>

#include "tests/e2e/Desktop.h"

namespace e2e {

namespace {

bool Ignored(const std::vector<QRect>& ignore, int x, int y) {
  return std::any_of(ignore.begin(), ignore.end(),
                     [&](const QRect& r) { return r.contains(x, y); });
}

void Count(ScreenDiff& diff, int x, int y) {
  ++diff.wrong;
  diff.bad |= QRect(x, y, 1, 1);
  // Keeps five points at most; `wrong` and `bad` still cover every mismatch.
  if (diff.first.size() < 5) diff.first.emplace_back(x, y);
}

}  // namespace

QRgb LegendColour(const rgntest::AsciiLegend& legend, char c) {
  const std::uint32_t bgr = legend.at(c);
  return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

ScreenDiff CompareShape(const QImage& shot, const QImage* before, const QImage& behind,
                        const ShapeOnScreen& s) {
  ScreenDiff diff;
  const rgntest::AsciiRows& bmp = *s.bitmap;
  const int h = int(bmp.size()), w = h ? int(bmp[0].size()) : 0;
  const int width = std::min(shot.width(), behind.width());
  const int height = std::min(shot.height(), behind.height());
  const QRect shadow = s.window.adjusted(-s.shadow, -s.shadow, s.shadow, s.shadow);
  // The shadow lies 2 pixels further in than its band (weston draws it so).
  const int in = s.shadow ? s.shadow + 2 : 0;
  // With a shadow of 10, `in` is 12, so a window 100 wide leaves 76 compared outside the shape.
  const QRect inner = s.window.adjusted(in, in, -in, -in);
  for (int sy = 0; sy < height; ++sy) {
    const int by = LogicalOf(sy - s.window.y(), s.ratio) - kClientDy;
    const bool rowIn = by >= 1 && by < h;
    for (int sx = 0; sx < width; ++sx) {
      const bool inWindow = s.window.contains(sx, sy);
      // The size checks also keep before->pixel() below within its image, which may be smaller
      // than the shot.
      if (!inWindow && (!before || shadow.contains(sx, sy) || Ignored(s.ignore, sx, sy) ||
                        sx >= before->width() || sy >= before->height()))
        continue;
      QRgb want = inWindow ? behind.pixel(sx, sy) : before->pixel(sx, sy);
      bool inShape = false;
      if (rowIn && inWindow) {
        const int bx = LogicalOf(sx - s.window.x(), s.ratio) - kClientDx;
        if (bx >= 1 && bx < w) {
          const char c = bmp[std::size_t(by)][std::size_t(bx)];
          if (c != '.') {
            inShape = true;
            want = LegendColour(*s.legend, c);
            // Counted before the colour is checked, so shape - shapeShown is the number of shape
            // pixels in a wrong colour.
            ++diff.shape;
          }
        }
      }
      // Both skips require !inShape: a shape pixel is compared even under an ignored part or in
      // the shadow band.
      if (inWindow && !inShape && s.ignoreInWindow && Ignored(s.ignore, sx, sy)) continue;
      if (inWindow && !inShape && !inner.contains(sx, sy)) continue;
      // The mask drops alpha, so only red, green and blue count.
      if ((shot.pixel(sx, sy) & 0xFFFFFF) == (want & 0xFFFFFF)) {
        if (inShape) ++diff.shapeShown;
      } else {
        Count(diff, sx, sy);
      }
    }
  }
  return diff;
}

ScreenDiff CompareScreens(const QImage& a, const QImage& b, const std::vector<QRect>& ignore) {
  ScreenDiff diff;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x)
      if (!Ignored(ignore, x, y) && (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
        Count(diff, x, y);
  return diff;
}

}  // namespace e2e
