// A shaped window's surface at any device pixel ratio: each bitmap pixel is the block of
// device pixels between its mapped edges, every device pixel of the mapped shape is
// opaque and every other one transparent. Checked against a brute-force oracle.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtWindows.h"
#include "platform/qt/ShapedSurface.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Window.h"

namespace {

using qtk::DeviceMap;

// The logical pixel whose mapped edges enclose device pixel d.
int LogicalOf(int d, const DeviceMap& map) {
  int v = int(d / map.ratio) - 2;
  while (map.Edge(v + 1) <= d) ++v;
  return v;
}

bool InShape(int dx, int dy, const std::vector<QRect>& shape, const DeviceMap& map) {
  for (const QRect& r : shape)
    if (map.Rect(r).contains(dx, dy)) return true;
  return false;
}

QImage RandomPicture(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFFu));
  return image;
}

// Runs of random shape pixels of a w x h bitmap, one rectangle per run, at the client
// offsets; banded as the region engine gives them.
std::vector<QRect> RandomRuns(int w, int h, QPoint offset, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<QRect> runs;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w;) {
      if (rng() % 3 == 0) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end < w && rng() % 4 != 0) ++end;
      runs.emplace_back(offset.x() + x, offset.y() + y, end - x, 1);
      x = end + 1;
    }
  }
  return runs;
}

// Compares every device pixel of `surface` with the oracle; returns the wrong ones.
int WrongPixels(const QImage& surface, const std::vector<QRect>& shape, const DeviceMap& map,
                const QMargins& client, const QImage& picture, QRgb back) {
  int wrong = 0;
  for (int dy = 0; dy < surface.height(); ++dy) {
    for (int dx = 0; dx < surface.width(); ++dx) {
      const QRgb got = surface.pixel(dx, dy);
      const bool inside = InShape(dx, dy, shape, map);
      if (qAlpha(got) != (inside ? 255 : 0)) {
        ++wrong;
        continue;
      }
      if (!inside) continue;
      const int x = LogicalOf(dx, map) - client.left(), y = LogicalOf(dy, map) - client.top();
      if (x < 0 || y < 0) continue;  // frame or caption
      const QRgb want = x < picture.width() && y < picture.height() ? picture.pixel(x, y) : back;
      if ((got & 0xFFFFFFu) != (want & 0xFFFFFFu)) ++wrong;
    }
  }
  return wrong;
}

class SurfaceAtRatio : public testing::TestWithParam<double> {};

TEST_P(SurfaceAtRatio, ShowsEachBitmapPixelAsItsBlockAndNothingOutsideTheShape) {
  const DeviceMap map{GetParam()};
  const QMargins client(4, 22, 4, 4);
  const QImage picture = RandomPicture(13, 9, 7);
  // Runs over the picture, runs past it over the back colour, one over the caption.
  std::vector<QRect> shape = {QRect(1, 3, 9, 1), QRect(12, 3, 3, 1)};
  for (const QRect& r : RandomRuns(17, 11, QPoint(client.left(), client.top()), 11))
    shape.push_back(r);
  qtk::SurfaceLayout layout;
  layout.window = QSize(26, 38);
  layout.client = client;
  layout.backColor = QColor(0, 0, 255);
  layout.picture = &picture;
  layout.nonClient = [](QPainter& p) { p.fillRect(0, 0, 26, 22, QColor(10, 36, 106)); };
  layout.shape = shape;
  layout.map = map;
  const QImage surface = qtk::ComposeShapedSurface(layout);
  ASSERT_EQ(surface.size(), map.Size(layout.window));
  EXPECT_EQ(WrongPixels(surface, shape, map, client, picture, qRgb(0, 0, 255)), 0);
}

TEST_P(SurfaceAtRatio, NeighbouringRunsLeaveNoGapAndDoNotOverlap) {
  const DeviceMap map{GetParam()};
  // Runs that touch end to end: their device spans tile the row exactly.
  int covered = 0;
  for (int x = 0; x < 40; ++x) covered += map.Rect(QRect(x, 0, 1, 1)).width();
  EXPECT_EQ(covered, map.Edge(40));
  for (int x = 0; x < 40; ++x)
    EXPECT_EQ(map.Rect(QRect(x, 0, 1, 1)).right() + 1, map.Rect(QRect(x + 1, 0, 1, 1)).left());
}

INSTANTIATE_TEST_SUITE_P(Ratios, SurfaceAtRatio, testing::Values(1.0, 1.25, 1.5, 2.0, 3.0),
                         [](const testing::TestParamInfo<double>& info) {
                           return "x" + std::to_string(int(info.param * 100));
                         });

// The real window, at whatever device pixel ratio the test runs with (ctest runs this
// binary at several QT_SCALE_FACTOR values): the surface it paints passes the oracle.
TEST(ShapedWindow, PaintsItsSurfaceExactlyAtTheScreensRatio) {
  forms::Form form;
  form.BackColor(0x00FF0000);
  form.SetClientSize(20 * 15, 14 * 15);
  const QImage picture = RandomPicture(15, 10, 3);
  form.Picture(qtk::ToPicture(picture));
  const win32::FrameMetrics f = win32::LayerFrame();
  std::vector<QRect> shape = RandomRuns(18, 12, QPoint(f.left, f.top), 5);
  std::vector<win32::RECT> rects;
  for (const QRect& r : shape) rects.push_back({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  win32::LookupWindow(form.hWnd())->ApplyShape(rects, true, true);
  form.Show();
  qtk::FormWindow* window = qtk::FormWindowFor(form.hWnd());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isShaped());
  const DeviceMap map{window->devicePixelRatioF()};
  if (const char* scale = std::getenv("QT_SCALE_FACTOR")) {
    EXPECT_DOUBLE_EQ(map.ratio, std::atof(scale));
  }
  const QImage& surface = window->surface();
  ASSERT_EQ(surface.size(), map.Size(window->size()));
  EXPECT_EQ(WrongPixels(surface, shape, map, QMargins(f.left, f.top, f.right, f.bottom), picture,
                        qRgb(0, 0, 255)),
            0)
      << "at device pixel ratio " << map.ratio;
  // Back to a plain window: no surface, no shape.
  win32::LookupWindow(form.hWnd())->ApplyShape({}, false, true);
  EXPECT_FALSE(window->isShaped());
  EXPECT_TRUE(window->surface().isNull());
}

// A form without border has no frame: its client area starts at the window's corner,
// so the layer's frame and the form's own idea of it agree.
TEST(ShapedWindow, FormWithoutBorderHasNoFrameWhenShaped) {
  forms::Form form;
  form.BorderStyle(forms::BorderStyleKind::None);
  form.SetClientSize(10 * 15, 8 * 15);
  const win32::RECT rect{1, 1, 5, 3};
  win32::LookupWindow(form.hWnd())->ApplyShape({&rect, 1}, true, true);
  qtk::FormWindow* window = qtk::FormWindowFor(form.hWnd());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->frameMarginsPx(), QMargins());
  EXPECT_EQ(window->size(), QSize(10, 8));
  const forms::Form::FrameSize frame = form.Frame();
  EXPECT_EQ(frame.left + frame.top + frame.right + frame.bottom, 0);
}

}  // namespace
