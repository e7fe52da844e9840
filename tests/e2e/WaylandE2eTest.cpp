// The test display as a native Wayland client (Qt's wayland platform), on a compositor
// whose screen and input come through an outer X server ($RGN_INPUT_DISPLAY, as
// scripts/desktops/weston-wayland sets up). A Wayland client cannot be asked where its
// windows are, so the test finds them on the screen: the main window as what appears
// when the program starts, the preview by the ring's colours, which nothing else shows.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/E2e.h"
#include "tests/e2e/MatrixBitmaps.h"
#include "tests/e2e/ScreenShape.h"

namespace {

using namespace e2e;

constexpr int kPreviewW = 584, kPreviewH = 492;  // the preview's outer size

void Report(const std::string& what, const std::string& text) {
  std::printf("desktop-result %s %s: %s\n",
              std::getenv("RGN_DESKTOP") ? std::getenv("RGN_DESKTOP") : "?", what.c_str(),
              text.c_str());
  std::fflush(stdout);
}

class WaylandE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("WAYLAND_DISPLAY") == nullptr || std::getenv("RGN_INPUT_DISPLAY") == nullptr)
      GTEST_SKIP() << "not on a Wayland desktop of scripts/desktops";
    empty = Shot();
    program.emplace(dir.path());
    // The main window is what comes on the screen.
    ASSERT_TRUE(WaitUntil(
        [&] {
          mainRect = CompareScreens(Shot(), empty, {}).bad;
          return mainRect.width() > 200 && mainRect.height() > 150;
        },
        20s))
        << "the main window did not appear";
    std::this_thread::sleep_for(500ms);
    mainRect = CompareScreens(Shot(), empty, {}).bad;
  }

  QImage Shot() {
    MovePointer(1278, 1022);
    std::this_thread::sleep_for(300ms);
    return Screenshot();
  }

  // The main window opens with the focus in the project file field; the bitmap field
  // is two tabs on, テスト表示 three more.
  void TypeBitmapAndTestDisplay(const std::string& name) {
    Key("Tab");
    Key("Tab");
    Key("ctrl+a");
    TypeText((dir / name).string());
    Key("Tab");
    Key("Tab");
    Key("Tab");
    Key("space");
  }

  // Gives the main window the focus again (a click on its title bar) and presses
  // テスト表示, which keeps the focus from before.
  void PressTestDisplayAgain() {
    ClickAtScreen(mainRect.center().x(), mainRect.top() + 10);
    std::this_thread::sleep_for(300ms);
    Key("space");
  }

  // Where the preview's window is, found by the ring's colours; nullopt when not shown.
  std::optional<QPoint> FindPreview(const QImage& shot) {
    const QRgb orange = LegendColour(Legend(), 'o');
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if ((shot.pixel(x, y) & 0xFFFFFF) == (orange & 0xFFFFFF)) {
          // The ring's topmost orange pixel, leftmost in its row: bitmap (ringX, ringY).
          const auto ring = Ring();
          for (int by = 0; by < kRingH; ++by)
            for (int bx = 0; bx < kRingW; ++bx)
              if (ring[std::size_t(by)][std::size_t(bx)] == 'o')
                return QPoint(x - bx - kClientDx, y - by - kClientDy);
        }
    return std::nullopt;
  }

  std::optional<QPoint> WaitForPreview() {
    std::optional<QPoint> at;
    WaitUntil([&] { return (at = FindPreview(Shot())).has_value(); }, 20s);
    std::this_thread::sleep_for(500ms);
    return at ? FindPreview(Shot()) : at;
  }

  bool WaitForPreviewGone() {
    return WaitUntil([&] { return !FindPreview(Shot()).has_value(); }, 10s);
  }

  void ClickRing(const QPoint& window, int x, int y) {
    ClickAtScreen(window.x() + kClientDx + x, window.y() + kClientDy + y);
  }

  void ExpectShape(const QImage& shot, const QImage& behind, const rgntest::AsciiRows& bmp,
                   const QPoint& at, const std::string& what, const QImage* before = nullptr) {
    ShapeOnScreen s{&bmp, &Legend(), QRect(at, QSize(kPreviewW, kPreviewH)), 1, {mainRect}};
    const ScreenDiff diff = CompareShape(shot, before, behind, s);
    for (const QPoint& p : diff.first)
      ADD_FAILURE() << what << ": wrong pixel at " << p.x() << "," << p.y() << ": " << std::hex
                    << shot.pixel(p) << " (once hidden " << behind.pixel(p) << ")";
    EXPECT_EQ(diff.wrong, 0) << what << ": wrong pixels within " << diff.bad.x() << ","
                             << diff.bad.y() << " " << diff.bad.width() << "x" << diff.bad.height();
    Report(what, std::to_string(diff.wrong) + " wrong pixels, " + std::to_string(diff.shapeShown) +
                     " of " + std::to_string(diff.shape) + " shape pixels shown, window at " +
                     std::to_string(at.x()) + "," + std::to_string(at.y()));
  }

  TempDir dir;
  std::optional<Program> program;
  QImage empty;
  QRect mainRect;
};

// Shown three times: exact, nothing left once hidden; a click through the
// hole leaves it up (the compositor takes the input region), a click on the shape hides it.
TEST_F(WaylandE2e, PreviewExactStableClickThrough) {
  const auto ring = Ring();
  rgntest::WriteAsciiBitmap(dir / "ring.bmp", ring, Legend());
  const QImage before = Shot();
  TypeBitmapAndTestDisplay("ring.bmp");
  std::optional<QPoint> first;
  for (int show = 1; show <= 3; ++show) {
    const std::string what = "show " + std::to_string(show);
    SCOPED_TRACE(what);
    if (show > 1) PressTestDisplayAgain();
    const std::optional<QPoint> at = WaitForPreview();
    ASSERT_TRUE(at) << "the preview did not appear";
    const QImage shot = Shot();
    if (show == 1) {
      ClickRing(*at, kRingCx, kRingCy);
      std::this_thread::sleep_for(500ms);
      const bool stayed = FindPreview(Shot()).has_value();
      Report("click through the hole", stayed ? "passed the preview" : "hid the preview");
      EXPECT_TRUE(stayed) << "a click through the hole hid the preview";
    }
    ClickRing(*at, kRingCx - 35, kRingCy);
    ASSERT_TRUE(WaitForPreviewGone()) << "a click on the shape did not hide it";
    const QImage behind = Shot();
    ExpectShape(shot, behind, ring, *at, what, &before);
    // A Wayland client has no say in where its windows go: each show is placed anew by
    // the compositor (weston: at random), so the place is reported, not required.
    if (!first) first = at;
    if (*at != *first) Report(what, "placed anew by the compositor");
  }
}

// A test display while the preview is up reshapes it in place.
TEST_F(WaylandE2e, ShownPreviewReshapes) {
  rgntest::WriteAsciiBitmap(dir / "shape.bmp", Noise(), Legend());
  TypeBitmapAndTestDisplay("shape.bmp");
  // The noise has no ring colour: wait for the screen to change beside the main window.
  ASSERT_TRUE(
      WaitUntil([&] { return CompareScreens(Shot(), empty, {mainRect}).wrong > 1000; }, 20s))
      << "the preview did not appear";
  std::this_thread::sleep_for(500ms);
  const auto ring = Ring();
  rgntest::WriteAsciiBitmap(dir / "shape.bmp", ring, Legend());
  PressTestDisplayAgain();
  const std::optional<QPoint> at = WaitForPreview();
  ASSERT_TRUE(at) << "the reshaped preview did not appear";
  std::this_thread::sleep_for(500ms);
  const QImage shot = Shot();
  ClickRing(*at, kRingCx - 35, kRingCy);
  ASSERT_TRUE(WaitForPreviewGone()) << "a click on the shape did not hide it";
  ExpectShape(shot, Shot(), ring, *at, "reshape");
}

}  // namespace
