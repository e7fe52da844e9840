// The test display on each desktop of the matrix (scripts/desktops), as a person sees it:
// the preview shows exactly the bitmap's shape in its colours at the desktop's device
// pixel ratio, nothing of frame, back colour or progress window anywhere, at the same
// place every time it is shown; a click on the shape takes it away, a click through a
// hole reaches what lies behind where the desktop lets it; a shown preview reshapes in
// place; under a window manager the main window's frame is on screen and the preview
// is placed beside it.
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/MainWindowTest.h"
#include "tests/e2e/MatrixBitmaps.h"
#include "tests/e2e/ScreenShape.h"
#include "tests/e2e/Witness.h"

namespace {

using namespace e2e;

// One line per result, for the figures of the desktop notes.
void Report(const std::string& what, const std::string& text) {
  std::printf("desktop-result %s %s: %s\n", ThisDesktop().name.c_str(), what.c_str(), text.c_str());
  std::fflush(stdout);
}

QRect FrameRect(WindowId window) {
  const Geometry g = FrameGeometry(window);
  return QRect(g.x, g.y, g.width, g.height);
}

QRect ScreenRect() {
  const Geometry g = ScreenGeometry();
  return QRect(g.x, g.y, g.width, g.height);
}

// Faults of the layer on some desktops that are being mended: their checks are skipped
// there until the mend lands.
struct Pending {
  const char* desktop;
  const char* test;  // "*" for all
  const char* missing;
};
// None at present: every desktop of the matrix runs every check.
constexpr std::array<Pending, 0> kPending{};

class DesktopE2e : public MainWindowTest {
 protected:
  const Desktop& desk = ThisDesktop();

  void SetUp() override {
    SkipIfPending();
    MainWindowTest::SetUp();
  }

  void PrepareFolder() override {
    if (desk.witness) witness.emplace();
  }

  // Skips a check that fails on this desktop for a fault of the layer being mended
  // (RGN_DESKTOP_STRICT=1 runs it all the same).
  void SkipIfPending() {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const char* strict = std::getenv("RGN_DESKTOP_STRICT");
    if (strict && *strict == '1') return;
    for (const Pending& p : kPending)
      if (desk.name == p.desktop && (test == p.test || std::string(p.test) == "*"))
        GTEST_SKIP() << "pending on " << desk.name << ": " << p.missing;
  }

  // Shows the preview of the bitmap typed in; 0 when it did not come.
  WindowId ShowPreview() {
    ClickTestDisplay();
    return WaitForPreview();
  }

  // Hides the preview by a click on the ring's orange half.
  void HidePreview(WindowId preview) {
    ClickPreview(preview, kRingCx - 35, kRingCy);
    ASSERT_TRUE(program->WaitForWindowGone(preview)) << "a click on the shape did not hide it";
  }

  // A logical point as device pixels (clicks go to device pixels).
  int Dev(int v) const { return DeviceEdge(v, desk.ratio); }

  void UseBitmap(const std::string& name, const rgntest::AsciiRows& rows) {
    rgntest::WriteAsciiBitmap(dir / name, rows, Legend());
    TypeInto(Dev(kText2X), Dev(kText2Y), (dir / name).string());
  }

  // Clicks テスト表示. Where clicks go by whole windows, a preview shown over the main
  // window takes them even on its transparent pixels; so first a click on a part of the
  // main window it leaves free (the caption, an empty edge) brings the main window to
  // the front, as a person would. Returns whether it did; when the preview hides all of
  // the main window it clicks nothing and says so in `covered`.
  bool ClickTestDisplay(WindowId preview = 0, std::string* covered = nullptr) {
    const bool raise = preview != 0 && desk.caption > 0;
    if (raise) {
      const std::optional<QPoint> free = FreePointOfMain(preview);
      if (!free) {
        const Geometry m = WindowGeometry(main), p = WindowGeometry(preview);
        if (covered)
          *covered = desk.name + " placed the preview (" + std::to_string(p.x) + "," +
                     std::to_string(p.y) + ") over the whole main window (" + std::to_string(m.x) +
                     "," + std::to_string(m.y) + ")";
        return false;
      }
      ClickAt(main, free->x(), free->y());
      std::this_thread::sleep_for(300ms);
    }
    ClickAt(main, Dev(kCommand4X), Dev(kCommand4Y));
    return raise;
  }

  // Brings the preview back over the main window by a click on one of its transparent
  // pixels (away from the ring) the main window leaves free: it takes the click, and
  // hides only on a click on its shape.
  void RaisePreview(WindowId preview) {
    const QRect mainFrame = FrameRect(main);
    const Geometry p = WindowGeometry(preview);
    for (const QPoint& b :
         {QPoint(20, 20), QPoint(480, 20), QPoint(20, 360), QPoint(250, 20), QPoint(20, 190)}) {
      const int x = Dev(kClientDx + b.x()), y = Dev(kClientDy + b.y());
      if (mainFrame.contains(p.x + x, p.y + y)) continue;
      ClickAt(preview, x, y);
      std::this_thread::sleep_for(300ms);
      return;
    }
  }

  // A point of the main window (in its window coordinates) that the preview leaves
  // free and where a click does nothing but raise it (caption, empty edges).
  std::optional<QPoint> FreePointOfMain(WindowId preview) {
    const Geometry m = WindowGeometry(main), p = WindowGeometry(preview);
    // (weston takes no clicks on the shadow it draws around a frameless window)
    const QRect cover(p.x, p.y, p.width, p.height);
    std::vector<QPoint> points;
    for (int i = 1; i < 8; ++i) {
      points.emplace_back(m.width * i / 8, -desk.caption / 2);  // the caption
      points.emplace_back(2, m.height * i / 8);                 // the empty left edge
      points.emplace_back(m.width - 3, m.height * i / 8);       // the empty right edge
      points.emplace_back(m.width * i / 8, m.height - 2);       // the empty bottom edge
    }
    for (const QPoint& at : points)
      if (!cover.contains(m.x + at.x(), m.y + at.y())) return at;
    return std::nullopt;
  }

  // Clicks bitmap pixel (x, y) of the preview.
  void ClickPreview(WindowId preview, int x, int y) {
    ClickAt(preview, Dev(kClientDx + x), Dev(kClientDy + y));
  }

  // A screenshot with the pointer parked in the bottom right corner, away from every
  // window, so no hover effect differs from one shot to the next; taken once windows
  // hidden just before have left the screen.
  QImage Shot() {
    const QRect screen = ScreenRect();
    MovePointer(screen.width() - 2, screen.height() - 2);
    std::this_thread::sleep_for(400ms + std::chrono::milliseconds(desk.linger));
    return Screenshot();
  }

  // The parts of the screen that change without the preview: the main window (focus,
  // typed text, its frame's colours).
  // A compositor draws the frames of XWayland windows outside the X window (sway's
  // title bar), so there the margin around it goes too.
  std::vector<QRect> Ignored() const {
    const int m = desk.decoration;
    return {FrameRect(main).adjusted(-m, -m, m, m)};
  }

  // Checks the screen with the preview shown: inside the preview's window the shape,
  // and `behind` (the screen once the preview is hidden again) elsewhere; outside that
  // window and the main window what was there `before` the preview ever showed.
  // With `before` null only the preview's window is compared.
  ScreenDiff ExpectShape(const QImage& shot, const QImage* before, const QImage& behind,
                         const rgntest::AsciiRows& bmp, const Geometry& g, std::string what) {
    ShapeOnScreen s{&bmp, &Legend(), QRect(g.x, g.y, g.width, g.height), desk.ratio, Ignored()};
    s.shadow = desk.shadow;
    s.ignoreInWindow = desk.windowManager;
    ScreenDiff diff = CompareShape(shot, before, behind, s);
    if (before) what += " (whole screen)";
    for (const QPoint& p : diff.first)
      ADD_FAILURE() << what << ": wrong pixel at " << p.x() << "," << p.y() << ": " << std::hex
                    << shot.pixel(p) << " (once hidden " << behind.pixel(p) << ")";
    EXPECT_EQ(diff.wrong, 0) << what << ": wrong pixels within " << diff.bad.x() << ","
                             << diff.bad.y() << " " << diff.bad.width() << "x" << diff.bad.height();
    EXPECT_GT(diff.shape, 0) << what << ": the shape lies off the screen";
    Report(what, std::to_string(diff.wrong) + " wrong pixels, " + std::to_string(diff.shapeShown) +
                     " of " + std::to_string(diff.shape) + " shape pixels shown, window at " +
                     std::to_string(g.x) + "," + std::to_string(g.y));
    if (diff.wrong > 0 || diff.shape == 0) SaveShot(shot, what);
    return diff;
  }

  // Keeps a screenshot of a failure in $RGN_DESKTOP_SHOTS, when set.
  void SaveShot(const QImage& shot, const std::string& what) const {
    if (const char* folder = std::getenv("RGN_DESKTOP_SHOTS"))
      shot.save(
          QString::fromStdString(std::string(folder) + "/" + desk.name + "-" + what + ".png"));
  }

  // Waits for the preview to be mapped and then painted: until bitmap pixel (x, y),
  // of colour `c`, shows on the screen (a loaded machine can take seconds).
  WindowId WaitForPreview(int x = kRingCx - 35, int y = kRingCy, char c = 'o') {
    const WindowId preview = program->WaitForWindow("TestRgn", 20s);
    if (preview != 0) WaitForPixel(preview, x, y, c);
    return preview;
  }

  bool WaitForPixel(WindowId preview, int x, int y, char c) {
    const QRgb want = LegendColour(Legend(), c) & 0xFFFFFF;
    return WaitUntil(
        [&] {
          const Geometry g = WindowGeometry(preview);
          const QPoint at(g.x + Dev(kClientDx + x), g.y + Dev(kClientDy + y));
          const QImage shot = Screenshot();
          return shot.valid(at) && (shot.pixel(at) & 0xFFFFFF) == want;
        },
        10s);
  }

  std::optional<Witness> witness;
};

// Shown, the preview is exactly the ring in its colours; a click on the shape hides it.
TEST_F(DesktopE2e, PreviewExactClickedAway) {
  const auto ring = Ring();
  UseBitmap("ring.bmp", ring);
  const WindowId preview = ShowPreview();
  ASSERT_NE(preview, 0u) << "the preview did not appear";
  const Geometry g = WindowGeometry(preview);
  const QImage shot = Shot();
  HidePreview(preview);
  ExpectShape(shot, nullptr, Shot(), ring, g, "fresh preview");
}

// A click through the ring's hole leaves the preview up and reaches what lies behind.
TEST_F(DesktopE2e, ClickThroughHole) {
  UseBitmap("ring.bmp", Ring());
  const WindowId preview = ShowPreview();
  ASSERT_NE(preview, 0u) << "the preview did not appear";
  ClickPreview(preview, kRingCx, kRingCy);
  std::this_thread::sleep_for(500ms);
  const bool stayed = WindowVisible(preview);
  const bool arrived = witness && witness->Clicked();
  Report("click through the hole", !stayed ? "hid the preview (the click did not pass)"
                                   : witness
                                       ? (arrived ? "reached the window behind" : "reached nothing")
                                       : "passed the preview");
  if (!desk.clickThrough) {
    GTEST_SKIP() << desk.name << " routes clicks by the whole window, not by its input shape";
  }
  EXPECT_TRUE(stayed) << "a click through the hole hid the preview";
  if (witness) {
    EXPECT_TRUE(arrived) << "a click through the hole did not reach what lies behind";
  }
  if (stayed) HidePreview(preview);
}

// Under a window manager the main window's frame is on the screen, and the preview,
// placed by the manager, does not lie over the main window.
TEST_F(DesktopE2e, PlacedBesideMainWindow) {
  if (!desk.placesBeside) GTEST_SKIP() << desk.name << " places no window beside another";
  UseBitmap("ring.bmp", Ring());
  const WindowId preview = ShowPreview();
  ASSERT_NE(preview, 0u) << "the preview did not appear";
  const QRect screen = ScreenRect();
  const QRect frame = FrameRect(main);
  const Geometry g = WindowGeometry(preview);
  const QRect previewRect(g.x, g.y, g.width, g.height);
  Report("placement", std::string("main window frame ") +
                          (screen.contains(frame) ? "on the screen" : "partly off the screen") +
                          ", preview " +
                          (previewRect.intersects(frame) ? "over the main window" : "beside it"));
  if (previewRect.intersects(frame) || !screen.contains(frame)) SaveShot(Shot(), "placement");
  // Room beside the main window: the preview fits between it and an edge of the screen.
  const bool room =
      frame.left() - screen.left() >= g.width || screen.right() - frame.right() >= g.width ||
      frame.top() - screen.top() >= g.height || screen.bottom() - frame.bottom() >= g.height;
  ASSERT_TRUE(room) << "no room for the preview beside the main window on this screen";
  EXPECT_TRUE(screen.contains(frame))
      << "the main window's frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
      << frame.height() << " is not all on the screen";
  EXPECT_FALSE(previewRect.intersects(frame))
      << "the preview lies over the main window (preview at " << g.x << "," << g.y
      << ", main window frame at " << frame.x() << "," << frame.y() << ")";
  HidePreview(preview);
}

// Shown four times, the preview comes back at the same place, exact each time.
TEST_F(DesktopE2e, PlaceStableOverShows) {
  const auto ring = Ring();
  UseBitmap("ring.bmp", ring);
  std::optional<Geometry> first;
  for (int show = 1; show <= 4; ++show) {
    const std::string what = "show " + std::to_string(show);
    SCOPED_TRACE(what);
    const WindowId preview = ShowPreview();
    ASSERT_NE(preview, 0u) << "the preview did not appear";
    const Geometry g = WindowGeometry(preview);
    const QImage shot = Shot();
    HidePreview(preview);
    ExpectShape(shot, nullptr, Shot(), ring, g, what);
    if (!first) first = g;
    EXPECT_EQ(g.x, first->x) << "the preview moved";
    EXPECT_EQ(g.y, first->y) << "the preview moved";
  }
}

// A test display while the preview is up reshapes it in place: nothing of the old
// shape stays on the screen.
TEST_F(DesktopE2e, ShownPreviewReshapes) {
  const auto noise = Noise();
  UseBitmap("shape.bmp", noise);
  ClickTestDisplay();
  int nx = 1;
  while (noise[1][std::size_t(nx)] != 'n') ++nx;
  const WindowId preview = WaitForPreview(nx, 1, 'n');
  ASSERT_NE(preview, 0u) << "the preview did not appear";
  const Geometry g = WindowGeometry(preview);
  const auto ring = Ring();
  rgntest::WriteAsciiBitmap(dir / "shape.bmp", ring, Legend());
  std::string covered;
  const bool raisedMain = ClickTestDisplay(preview, &covered);
  if (!covered.empty()) GTEST_SKIP() << covered;
  if (raisedMain) {
    // The scan and the reshape, and the second the progress window stays on weston.
    std::this_thread::sleep_for(1500ms);
    RaisePreview(preview);
  }
  WaitForPixel(preview, kRingCx - 35, kRingCy, 'o');
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(WindowVisible(preview)) << "reshaping hid the preview";
  const Geometry g2 = WindowGeometry(preview);
  EXPECT_EQ(g2.x, g.x) << "reshaping moved the preview";
  EXPECT_EQ(g2.y, g.y) << "reshaping moved the preview";
  const QImage shot = Shot();
  HidePreview(preview);
  ExpectShape(shot, nullptr, Shot(), ring, g2, "reshape");
}

// Once the scan is over, nothing of the progress window is left anywhere on the screen:
// while the preview is up, and after it is hidden.
TEST_F(DesktopE2e, ProgressWindowGone) {
  const QImage before = Shot();
  const auto ring = Ring();
  UseBitmap("ring.bmp", ring);
  const WindowId preview = ShowPreview();
  ASSERT_NE(preview, 0u) << "the preview did not appear";
  const Geometry g = WindowGeometry(preview);
  const QImage shot = Shot();
  HidePreview(preview);
  const QImage behind = Shot();
  ExpectShape(shot, &before, behind, ring, g, "progress window gone");
  const ScreenDiff left = CompareScreens(behind, before, Ignored());
  EXPECT_EQ(left.wrong, 0) << "pixels left on the screen once the preview is hidden, within "
                           << left.bad.x() << "," << left.bad.y() << " " << left.bad.width() << "x"
                           << left.bad.height();
}

}  // namespace
