// The test display as a person takes it: type a bitmap path, click テスト表示, and the
// screen shows exactly the bitmap's shape in its own colours, with whatever lies behind
// everywhere else; a click on the shape takes it away again.
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/MainWindowTest.h"
#include "tests/support/AsciiBitmap.h"

namespace {

using namespace e2e;

// Where the preview's client area lies inside its window (the frame metrics).
constexpr int kClientDx = 4, kClientDy = 22;

// A W x H bitmap drawn by a function from (x, y) to a legend character.
rgntest::AsciiRows Draw(int w, int h, const std::function<char(int, int)>& at) {
  rgntest::AsciiRows rows(std::size_t(h), std::string(std::size_t(w), '.'));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rows[std::size_t(y)][std::size_t(x)] = at(x, y);
  return rows;
}

// A disc, a block, a nearly white block (still shape), a checkerboard of single
// pixels, and black in row 0 and column 0 (never shape).
rgntest::AsciiRows FirstBitmap() {
  return Draw(120, 90, [](int x, int y) {
    if (x == 0 || y == 0) return '#';
    if ((x - 30) * (x - 30) + (y - 40) * (y - 40) < 400) return 'r';
    if (x >= 60 && x < 100 && y >= 10 && y < 40) return 'g';
    if (x >= 60 && x < 100 && y >= 50 && y < 60) return 'w';
    if (x >= 104 && x < 116 && y >= 70 && y < 82 && (x + y) % 2 == 0) return 'b';
    return '.';
  });
}

rgntest::AsciiRows SecondBitmap() {
  return Draw(140, 100, [](int x, int y) {
    if (x >= 10 && x < 50 && y >= 10 && y < 30) return 'b';
    if (x >= 70 && x < 130 && y >= 60 && y < 95) return '#';
    return '.';
  });
}

QRgb Colour(char c) {
  const std::uint32_t bgr = rgntest::DefaultLegend().at(c);
  return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

class TestDisplayE2e : public MainWindowTest {
 protected:
  void ClickTestDisplay() { ClickAt(main, kCommand4X, kCommand4Y); }

  // A screenshot with the pointer parked away from every window, so no hover effect
  // differs from one shot to the next.
  QImage Shot() {
    RunTool({"xdotool", "mousemove", "1000", "750"});
    std::this_thread::sleep_for(400ms);
    return Screenshot();
  }

  // Compares the screen with the preview against the screen without it: inside the
  // bitmap's shape the bitmap's colour, everywhere else what lies behind.
  void ExpectShapeOnScreen(const QImage& with, const QImage& without, const rgntest::AsciiRows& bmp,
                           const Geometry& preview) {
    const int cx = preview.x + kClientDx, cy = preview.y + kClientDy;
    int wrong = 0;
    QRect bad;
    for (int sy = std::max(0, preview.y); sy < std::min(with.height(), preview.y + preview.height);
         ++sy)
      for (int sx = std::max(0, preview.x); sx < std::min(with.width(), preview.x + preview.width);
           ++sx) {
        const int bx = sx - cx, by = sy - cy;
        const bool inBitmap = bx >= 0 && by >= 0 && by < int(bmp.size()) && bx < int(bmp[0].size());
        const char c = inBitmap ? bmp[std::size_t(by)][std::size_t(bx)] : '.';
        const bool shape = inBitmap && bx >= 1 && by >= 1 && c != '.';
        const QRgb want = shape ? Colour(c) : without.pixel(sx, sy);
        if ((with.pixel(sx, sy) & 0xFFFFFF) == (want & 0xFFFFFF)) continue;
        bad |= QRect(sx, sy, 1, 1);
        if (++wrong <= 5)
          ADD_FAILURE() << "screen " << sx << "," << sy << (shape ? " (shape '" : " (behind '") << c
                        << "'): " << std::hex << with.pixel(sx, sy) << " want " << want;
      }
    EXPECT_EQ(wrong, 0) << "wrong pixels within " << bad.x() << "," << bad.y() << " " << bad.width()
                        << "x" << bad.height();
  }
};

TEST_F(TestDisplayE2e, ShapeOnScreenClickHidesReshapeInPlace) {
  const auto first = FirstBitmap();
  rgntest::WriteAsciiBitmap(dir / "shape.bmp", first);
  ClickAt(main, kText2X, kText2Y);
  TypeText((dir / "shape.bmp").string());
  ClickTestDisplay();
  const WindowId preview = program->WaitForWindow("TestRgn");
  ASSERT_NE(preview, 0u) << "the preview did not appear";
  std::this_thread::sleep_for(500ms);  // let it paint
  const Geometry g = WindowGeometry(preview);
  const QImage shown = Shot();

  // A click on the disc hides the preview; the screen shows what was behind it.
  ClickAt(preview, kClientDx + 30, kClientDy + 40);
  ASSERT_TRUE(program->WaitForWindowGone(preview)) << "a click on the shape did not hide it";
  const QImage behind = Shot();
  ExpectShapeOnScreen(shown, behind, first, g);

  // Shown again, shaped anew from a changed bitmap; a second click while it is up
  // reshapes it in place.
  ClickTestDisplay();
  const WindowId again = program->WaitForWindow("TestRgn");
  ASSERT_NE(again, 0u);
  const auto second = SecondBitmap();
  rgntest::WriteAsciiBitmap(dir / "shape.bmp", second);
  ClickTestDisplay();
  std::this_thread::sleep_for(800ms);
  EXPECT_TRUE(WindowVisible(again)) << "reshaping must not hide the preview";
  const Geometry g2 = WindowGeometry(again);
  EXPECT_EQ(g2.x, g.x);
  EXPECT_EQ(g2.y, g.y);
  const QImage reshaped = Shot();
  ExpectShapeOnScreen(reshaped, behind, second, g2);

  ClickAt(again, kClientDx + 30, kClientDy + 20);  // the blue block
  EXPECT_TRUE(program->WaitForWindowGone(again));
}

// Random noise over the whole client area: tens of thousands of rectangles, more than
// one X request holds.
TEST_F(TestDisplayE2e, NoiseShapeOnScreen) {
  std::mt19937 rng(8);
  const auto noise = Draw(576, 466, [&](int, int) { return rng() % 2 ? '#' : 'r'; });
  auto sparse = noise;
  for (auto& row : sparse)
    for (char& c : row)
      if (rng() % 2) c = '.';
  rgntest::WriteAsciiBitmap(dir / "noise.bmp", sparse);
  ClickAt(main, kText2X, kText2Y);
  TypeText((dir / "noise.bmp").string());
  ClickTestDisplay();
  const WindowId preview = program->WaitForWindow("TestRgn", 30s);
  ASSERT_NE(preview, 0u);
  std::this_thread::sleep_for(800ms);
  const Geometry g = WindowGeometry(preview);
  const QImage shown = Shot();
  // The top-left pixel of the bitmap is never shape: click a shape pixel near it.
  int cx = 1, cy = 1;
  while (sparse[std::size_t(cy)][std::size_t(cx)] == '.') ++cx;
  ClickAt(preview, kClientDx + cx, kClientDy + cy);
  ASSERT_TRUE(program->WaitForWindowGone(preview));
  const QImage behind = Shot();
  ExpectShapeOnScreen(shown, behind, sparse, g);
}

// A bitmap without shape pixels gives a message and no preview.
TEST_F(TestDisplayE2e, WhiteBitmapGivesMessageNoPreview) {
  rgntest::WriteAsciiBitmap(
      dir / "white.bmp", Draw(20, 20, [](int x, int y) { return x == 0 || y == 0 ? '#' : '.'; }));
  ClickAt(main, kText2X, kText2Y);
  TypeText((dir / "white.bmp").string());
  ClickTestDisplay();
  const WindowId box = program->WaitForWindow(kMainTitle, 20s, {main});
  ASSERT_NE(box, 0u) << "no message";
  EXPECT_TRUE(program->Windows("TestRgn").empty());
  Focus(box);
  Key("Return");
  EXPECT_TRUE(program->WaitForWindowGone(box));
}

}  // namespace
