// The demo's colour dialog as a person at the screen uses it.
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "tests/e2e/E2e.h"

namespace {

using namespace e2e;

const std::string kDemoTitle = "ダイアログ デモ";
const std::string kColorTitle = "色の設定";

// Client coordinates in the demo window (its layout in twips at 15 twips per pixel).
constexpr int kColorButtonX = 68, kColorButtonY = 20;
constexpr int kSwatchX = 92, kSwatchY = 272;
// In the colour dialog: a basic colour swatch from the top-left corner, and the OK
// button from the bottom-right corner (the dialog's layout anchors them there).
constexpr int kBasicColorX = 53, kBasicColorY = 41;
constexpr int kOkFromRight = 137, kOkFromBottom = 24;
constexpr int kCancelFromRight = 52;

std::filesystem::path DemoPath() {
  const char* bin = std::getenv("RGN_BIN_DIR");
  return std::filesystem::path(bin ? bin : ".") / "examples" / "dialogdemo" / "dialogdemo";
}

QRgb PixelOf(WindowId window, int x, int y) {
  const QImage shot = Screenshot(window);
  return shot.pixel(x, y) & 0xFFFFFF;
}

class ColorDialogE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (./test starts Xvfb)";
    ASSERT_TRUE(std::filesystem::exists(DemoPath())) << DemoPath();
    program.emplace(dir.path(), DemoPath());
    demo = program->WaitForWindow(kDemoTitle);
    ASSERT_NE(demo, 0u) << "the demo window did not appear";
    Focus(demo);
  }

  // Clicks the colour button and waits for the colour dialog.
  WindowId OpenColorDialog() {
    ClickAt(demo, kColorButtonX, kColorButtonY);
    return program->WaitForWindow(kColorTitle);
  }

  TempDir dir;
  std::optional<Program> program;
  WindowId demo = 0;
};

TEST_F(ColorDialogE2e, ClickedColourComesBackIntoTheObject) {
  EXPECT_EQ(PixelOf(demo, kSwatchX, kSwatchY), 0x000000u) << "a fresh object holds black";
  const WindowId dialog = OpenColorDialog();
  ASSERT_NE(dialog, 0u) << "the colour dialog did not appear";
  const Geometry g = WindowGeometry(dialog);
  // The colour a person sees on the swatch they click.
  const QRgb picked = PixelOf(dialog, kBasicColorX, kBasicColorY);
  ASSERT_NE(picked, 0x000000u) << "pick a swatch that differs from the starting colour";
  ClickAt(dialog, kBasicColorX, kBasicColorY);
  ClickAt(dialog, g.width - kOkFromRight, g.height - kOkFromBottom);
  ASSERT_TRUE(program->WaitForWindowGone(dialog)) << "OK did not close the dialog";
  EXPECT_TRUE(WaitUntil([&] { return PixelOf(demo, kSwatchX, kSwatchY) == picked; }, 5s))
      << std::hex << "swatch shows " << PixelOf(demo, kSwatchX, kSwatchY) << ", picked " << picked;

  // Cancel leaves the colour as it was (the dialog opens on it with CC_RGBINIT).
  const WindowId again = OpenColorDialog();
  ASSERT_NE(again, 0u);
  const Geometry g2 = WindowGeometry(again);
  ClickAt(again, 25, 161);  // another swatch, then Cancel
  ClickAt(again, g2.width - kCancelFromRight, g2.height - kOkFromBottom);
  ASSERT_TRUE(program->WaitForWindowGone(again)) << "Cancel did not close the dialog";
  EXPECT_TRUE(WaitUntil([&] { return PixelOf(demo, kSwatchX, kSwatchY) == picked; }, 2s));
}

}  // namespace
