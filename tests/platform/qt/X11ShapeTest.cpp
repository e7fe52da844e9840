// Shaped windows on a real X server (the one in $DISPLAY): what the server holds as the
// window's shape, where the window takes the pointer, and where it is stacked when shown
// again. The server is asked directly (SHAPE, QueryPointer, QueryTree), not the screen.
#include <gtest/gtest.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QRegion>
#include <QTest>
#include <cstdlib>
#include <random>
#include <vector>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "platform/forms/Form.h"
#include "platform/qt/DeviceMap.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtWindows.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Window.h"

namespace {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c) {
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Runs of a w x h bitmap of random noise at the client offsets, one rectangle per run,
// banded as the region engine gives them.
std::vector<win32::RECT> NoiseRuns(int w, int h, unsigned seed) {
  const win32::FrameMetrics f = win32::LayerFrame();
  std::mt19937 rng(seed);
  std::vector<win32::RECT> runs;
  for (int y = 1; y < h; ++y)
    for (int x = 1; x < w;) {
      if (rng() % 2) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end < w && rng() % 2) ++end;
      runs.push_back({f.left + x, f.top + y, f.left + end, f.top + y + 1});
      x = end + 1;
    }
  return runs;
}

// The shape in device pixels, as the window's own mapping places it.
QRegion DeviceShape(const std::vector<win32::RECT>& runs, double ratio) {
  const qtk::DeviceMap map{ratio};
  std::vector<QRect> rects;
  for (const win32::RECT& r : runs)
    rects.push_back(map.Rect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top)));
  QRegion region;
  region.setRects(rects.data(), int(rects.size()));
  return region;
}

QRegion ServerShape(xcb_connection_t* c, xcb_window_t window, xcb_shape_kind_t kind) {
  xcb_shape_get_rectangles_reply_t* reply =
      xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, kind), nullptr);
  QRegion region;
  if (!reply) return region;
  const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply);
  std::vector<QRect> rects;
  for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
    rects.emplace_back(r[i].x, r[i].y, r[i].width, r[i].height);
  std::free(reply);
  region.setRects(rects.data(), int(rects.size()));
  return region;
}

// The top-level window that takes the pointer at (x, y) of `window`.
xcb_window_t WindowUnderPointer(xcb_connection_t* c, xcb_window_t window, int x, int y) {
  xcb_warp_pointer(c, XCB_NONE, window, 0, 0, 0, 0, std::int16_t(x), std::int16_t(y));
  xcb_query_pointer_reply_t* reply =
      xcb_query_pointer_reply(c, xcb_query_pointer(c, Root(c)), nullptr);
  const xcb_window_t child = reply ? reply->child : XCB_NONE;
  std::free(reply);
  return child;
}

// Bottom to top.
std::vector<xcb_window_t> Stacking(xcb_connection_t* c) {
  xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c, xcb_query_tree(c, Root(c)), nullptr);
  std::vector<xcb_window_t> order;
  if (!reply) return order;
  const xcb_window_t* w = xcb_query_tree_children(reply);
  order.assign(w, w + xcb_query_tree_children_length(reply));
  std::free(reply);
  return order;
}

std::ptrdiff_t StackIndex(xcb_connection_t* c, xcb_window_t window) {
  const std::vector<xcb_window_t> order = Stacking(c);
  return std::find(order.begin(), order.end(), window) - order.begin();
}

class X11ShapeTest : public testing::Test {
 protected:
  void SetUp() override {
    c = Connection();
    if (!c) GTEST_SKIP() << "needs the X server in $DISPLAY (QT_QPA_PLATFORM=xcb)";
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    if (!shape || !shape->present) GTEST_SKIP() << "the X server has no SHAPE";
  }

  // Shows `form` shaped to `runs` and waits until the server has mapped it.
  qtk::FormWindow* ShowShaped(forms::Form& form, const std::vector<win32::RECT>& runs) {
    win32::LookupWindow(form.hWnd())->ApplyShape(runs, true, true);
    form.Show();
    qtk::FormWindow* window = qtk::FormWindowFor(form.hWnd());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return window;
  }

  xcb_connection_t* c = nullptr;
};

// Short shapes go in one request, long ones (noise: tens of thousands of rectangles) in
// many; either way the server ends up with exactly the shape, takes the pointer on its
// pixels and lets it through its holes. Shown again, the window still has it.
TEST_F(X11ShapeTest, ServerHoldsTheShapeAndThePointerFollowsIt) {
  struct Case {
    const char* name;
    int width, height;
  } cases[] = {{"one request", 40, 30}, {"many requests", 640, 300}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    forms::Form form;
    form.SetClientSize(k.width * 15, k.height * 15);
    const std::vector<win32::RECT> runs = NoiseRuns(k.width, k.height, 7);
    qtk::FormWindow* window = ShowShaped(form, runs);
    ASSERT_NE(window, nullptr);
    const xcb_window_t id = window->nativeId();
    const QRegion want = DeviceShape(runs, window->devicePixelRatioF());
    // What the window shows is the server's shape inside the window; what the server
    // holds beyond that lies outside the window (the one pixel above it).
    const QRect inside(QPoint(0, 0), window->size() * window->devicePixelRatioF());
    const QRegion held = ServerShape(c, id, XCB_SHAPE_SK_BOUNDING);
    EXPECT_EQ(held & inside, want);
    EXPECT_EQ(held - inside, QRegion(0, -1, 1, 1));

    // A few pixels of the shape and of its holes, by device pixel.
    std::mt19937 rng(3);
    const QRect box = want.boundingRect();
    int in = 0, out = 0;
    for (int i = 0; i < 400 && (in < 5 || out < 5); ++i) {
      const int x = box.left() + int(rng() % unsigned(box.width()));
      const int y = box.top() + int(rng() % unsigned(box.height()));
      const bool shape = want.contains(QPoint(x, y));
      if ((shape ? in : out) >= 5) continue;
      ++(shape ? in : out);
      const xcb_window_t under = WindowUnderPointer(c, id, x, y);
      if (shape) {
        EXPECT_EQ(under, id) << "shape pixel " << x << "," << y;
      } else {
        EXPECT_NE(under, id) << "hole " << x << "," << y;
      }
    }

    form.Hide();
    form.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(ServerShape(c, id, XCB_SHAPE_SK_BOUNDING) & inside, want) << "shown again";
    form.Hide();
  }
}

// A hidden window shown again comes out on top of windows shown since.
TEST_F(X11ShapeTest, ShownAgainAboveWindowsShownSince) {
  forms::Form shaped, plain;
  shaped.SetClientSize(200 * 15, 150 * 15);
  plain.SetClientSize(100 * 15, 80 * 15);
  const xcb_window_t shapedId = ShowShaped(shaped, NoiseRuns(200, 150, 9))->nativeId();
  shaped.Hide();
  plain.Show();
  qtk::FormWindow* plainWindow = qtk::FormWindowFor(plain.hWnd());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(plainWindow));
  const xcb_window_t plainId = plainWindow->nativeId();
  shaped.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(qtk::FormWindowFor(shaped.hWnd())));
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  EXPECT_GT(StackIndex(c, shapedId), StackIndex(c, plainId));
  shaped.Hide();
  plain.Hide();
}

}  // namespace
