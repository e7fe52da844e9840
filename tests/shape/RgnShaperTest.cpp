// The region builder on real forms (Qt offscreen): what region the window ends up
// owning, that it is moved by the frame offsets, replaced by a second call, applied to
// hidden windows without showing them, and that every failure leaves the window as it
// was and no region handle behind.
#include "shape/RgnShaper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "platform/forms/Backend.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureError.h"
#include "platform/forms/TextFile.h"
#include "platform/qt/QtFormPeer.h"
#include "platform/qt/Toolkit.h"
#include "platform/qt/WindowShape.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Region.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/WindowRgn.h"
#include "rgnfile/RgpFormatError.h"
#include "shape/RgnShapeError.h"
#include "shape/TestRgn.h"
#include "tests/support/AsciiBitmap.h"

namespace {

using namespace win32;
namespace fs = std::filesystem;
namespace RgnShaper = shape::RgnShaper;

std::u16string U16(const fs::path& p) { return p.u16string(); }

// Frame offsets the builder adds (caption + border + dialog frame; border + frame).
int Dx() { return GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXDLGFRAME); }
int Dy() {
  return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER) +
         GetSystemMetrics(SM_CYDLGFRAME);
}

// A plain 100 x 80 form, as another program's window would be.
class PlainForm : public forms::Form {
 public:
  // The size is given in twips: at 15 twips per pixel, 1500 x 1200 is 100 x 80 pixels.
  PlainForm() { SetClientSize(1500, 1200); }
};

// Each test gets its own folder, a 6 x 3 bitmap and a fresh hidden form. The count of live region
// handles is taken before the test and compared after cleanup, so a leak in any test using this
// fixture fails that test.
class RgnShaperTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps simultaneous runs apart and the test name keeps tests apart. Names of
    // parameterised tests contain a slash, which is why create_directories is used: it can make
    // several levels at once.
    dir_ =
        fs::temp_directory_path() / ("rgnshaper-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    bitmap_ = dir_ / "shape.bmp";
    rgntest::WriteAsciiBitmap(bitmap_, {"......", "..##.r", ".#####"});
    live_ = LiveRegionCount();
  }
  void TearDown() override {
    // The order matters: first the region the module may still hold is released, then the form
    // goes together with the region its window owns. Counting before either step would report
    // regions still in legitimate use as leaks.
    RgnShaper::ReleaseRgn();
    form_.reset();
    EXPECT_EQ(LiveRegionCount(), live_) << "region handles leaked";
    fs::remove_all(dir_);
  }

  fs::path Rgp(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    // Binary mode keeps CR LF as written. The stream is a temporary, so it is flushed and closed
    // at the end of this statement, before the path is handed on.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  // The region the form's window owns now, as a region of the test's own.
  Region WindowShape(forms::Form& form) {
    // GetWindowRgn copies into an existing region, so an empty one is created to receive the
    // shape. It returns ERROR for a window without a region, which fails the test here.
    const HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(form.hWnd(), copy), ERROR);
    // The contents are copied by value before the handle is deleted, so the result stays valid and
    // the helper adds nothing to the live count.
    Region r = *LookupRegion(copy);
    DeleteObject(copy);
    return r;
  }

  // Builds the expected region from rectangles in bitmap coordinates, with right and bottom
  // exclusive. The record 2; 1; 2 is therefore written {2, 1, 4, 2}, and the frame offsets are
  // added to all four sides.
  static Region Runs(std::initializer_list<RECT> runs) {
    Region r;
    for (const RECT& run : runs)
      r.UnionRect({Dx() + run.left, Dy() + run.top, Dx() + run.right, Dy() + run.bottom});
    return r;
  }

  fs::path dir_, bitmap_;
  std::size_t live_ = 0;
  std::unique_ptr<forms::Form> form_ = std::make_unique<PlainForm>();
};

TEST_F(RgnShaperTest, OneRecordGivesOneRectangleAtTheFrameOffsets) {
  const fs::path rgp = Rgp("one.rgp", " 2; 1; 2\r\n");
  EXPECT_NE(RgnShaper::ApplyRgnFile(*form_, U16(rgp), U16(bitmap_)), 0);
  EXPECT_EQ(RgnShaper::ShapeRgn(), 0) << "the window owns the region";
  const Region shape = WindowShape(*form_);
  ASSERT_EQ(shape.Rects().size(), 1u);
  EXPECT_TRUE(shape == Runs({{2, 1, 4, 2}}));
  EXPECT_EQ(form_->Picture().Width(), 6);
  EXPECT_EQ(form_->Picture().Height(), 3);
  // The native window was cut to the same pixels.
  auto* peer = dynamic_cast<qtk::QtFormPeer*>(form_->Peer());
  ASSERT_NE(peer, nullptr);
  bool shaped = false;
  const QRegion applied = qtk::AppliedWindowShape(*peer->window(), &shaped);
  EXPECT_TRUE(shaped);
  // QRegion takes x, y, width and height, so the rectangle {2, 1, 4, 2} appears here as 2, 1, 2,
  // 1.
  EXPECT_EQ(applied, QRegion(Dx() + 2, Dy() + 1, 2, 1));
}

TEST_F(RgnShaperTest, RecordOrderDoesNotMatter) {
  // The worked example's runs, then the same in reverse with repeats and overlaps.
  const fs::path sorted = Rgp("sorted.rgp", " 2; 1; 2\r\n 5; 1; 1\r\n 1; 2; 5\r\n");
  // The two added records cover nothing new: 3; 2; 2 lies inside 1; 2; 5, and 2; 1; 1 lies inside
  // 2; 1; 2.
  const fs::path mixed =
      Rgp("mixed.rgp", " 1; 2; 5\r\n 5; 1; 1\r\n 2; 1; 2\r\n 3; 2; 2\r\n 2; 1; 1\r\n");
  ASSERT_NE(RgnShaper::ApplyRgnFile(*form_, U16(sorted), U16(bitmap_)), 0);
  const Region first = WindowShape(*form_);
  EXPECT_TRUE(first == Runs({{2, 1, 4, 2}, {5, 1, 6, 2}, {1, 2, 6, 3}}));
  ASSERT_NE(RgnShaper::ApplyRgnFile(*form_, U16(mixed), U16(bitmap_)), 0);
  EXPECT_TRUE(WindowShape(*form_) == first);
}

TEST_F(RgnShaperTest, RandomOrderOfManyRunsGivesTheSameShape) {
  std::vector<RECT> runs;
  std::mt19937 rng(4);
  // Starts are 3 apart and widths are 1 or 2, so at least one pixel separates neighbours in a row
  // and no two runs merge. The fixed seed makes the set repeatable.
  for (int y = 1; y < 60; ++y)
    for (int x = 1; x < 90; x += 3)
      if (rng() % 2) runs.push_back({x, y, x + 1 + int(rng() % 2), y + 1});
  std::string text;
  for (const RECT& r : runs)
    text += " " + std::to_string(r.left) + "; " + std::to_string(r.top) + "; " +
            std::to_string(r.right - r.left) + "\r\n";
  ASSERT_NE(RgnShaper::ApplyRgnFile(*form_, U16(Rgp("a.rgp", text)), U16(bitmap_)), 0);
  const Region inOrder = WindowShape(*form_);
  // The second text is built from the same rectangles, so the files differ only in record order.
  std::shuffle(runs.begin(), runs.end(), rng);
  text.clear();
  for (const RECT& r : runs)
    text += " " + std::to_string(r.left) + "; " + std::to_string(r.top) + "; " +
            std::to_string(r.right - r.left) + "\r\n";
  ASSERT_NE(RgnShaper::ApplyRgnFile(*form_, U16(Rgp("b.rgp", text)), U16(bitmap_)), 0);
  EXPECT_TRUE(WindowShape(*form_) == inOrder);
  EXPECT_TRUE(inOrder.SelfCheck());
}

TEST_F(RgnShaperTest, SecondCallReplacesTheRegion) {
  ASSERT_NE(RgnShaper::ApplyRgnFile(*form_, U16(Rgp("a.rgp", " 1; 1; 3\r\n")), U16(bitmap_)), 0);
  // This count includes the region the window now owns. If the second call kept the old one alive,
  // the count would grow by one.
  const std::size_t afterFirst = LiveRegionCount();
  ASSERT_NE(RgnShaper::ApplyRgnFile(*form_, U16(Rgp("b.rgp", " 2; 2; 1\r\n")), U16(bitmap_)), 0);
  EXPECT_EQ(LiveRegionCount(), afterFirst) << "the first region was freed, not kept";
  EXPECT_TRUE(WindowShape(*form_) == Runs({{2, 2, 3, 3}}));
}

TEST_F(RgnShaperTest, HiddenWindowIsShapedWithoutBeingShown) {
  ASSERT_NE(RgnShaper::ApplyRgnFile(*form_, U16(Rgp("a.rgp", " 1; 1; 3\r\n")), U16(bitmap_)), 0);
  EXPECT_TRUE(form_->IsLoaded());
  EXPECT_FALSE(form_->Visible());
  EXPECT_EQ(form_->ClientPixelWidth(), 100) << "the builder never resizes";
}

TEST_F(RgnShaperTest, WidthZeroRecordsAddNothing) {
  // A zero width gives a rectangle whose left and right are equal, so it is empty wherever it
  // stands, before or after the real run. A file holding nothing else is an error, covered by
  // only_width_0 below.
  ASSERT_NE(RgnShaper::ApplyRgnFile(
                *form_, U16(Rgp("a.rgp", " 3; 1; 0\r\n 1; 2; 2\r\n 9; 2; 0\r\n")), U16(bitmap_)),
            0);
  EXPECT_TRUE(WindowShape(*form_) == Runs({{1, 2, 3, 3}}));
}

struct FailureCase {
  const char* name;
  const char* rgpText;  // nullptr: no such file
  bool missingBitmap;
  // The expected exception type is a template argument, so each case stores a plain pointer to the
  // matching Throws instance.
  void (*expectThrow)(const std::function<void()>&);
};

template <class E>
void Throws(const std::function<void()>& f) {
  EXPECT_THROW(f(), E);
}

class RgnShaperFailure : public RgnShaperTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(RgnShaperFailure, LeavesWindowAsItWasAndNoRegion) {
  // A valid shape is applied first, so the checks at the end compare against a real region and
  // picture instead of the bare initial state.
  ASSERT_NE(RgnShaper::ApplyRgnFile(*form_, U16(Rgp("good.rgp", " 1; 1; 3\r\n")), U16(bitmap_)), 0);
  const Region before = WindowShape(*form_);
  const forms::Picture pictureBefore = form_->Picture();
  const std::size_t live = LiveRegionCount();

  const FailureCase& c = GetParam();
  // A null text selects a path that is never created, while an empty text creates a file with no
  // records.
  const fs::path rgp = c.rgpText ? Rgp("bad.rgp", c.rgpText) : dir_ / "missing.rgp";
  const fs::path bmp = c.missingBitmap ? dir_ / "missing.bmp" : bitmap_;
  c.expectThrow([&] { RgnShaper::ApplyRgnFile(*form_, U16(rgp), U16(bmp)); });

  EXPECT_EQ(RgnShaper::ShapeRgn(), 0);
  EXPECT_EQ(LiveRegionCount(), live);
  EXPECT_TRUE(WindowShape(*form_) == before);
  EXPECT_TRUE(form_->Picture() == pictureBefore);
}

// In sum_leaves_32_bits, left 2147483647 plus width 1 is one more than a signed 32-bit integer
// holds. In incomplete, the first record is valid, so the case also shows that nothing is applied
// from a file that fails later. In outside_window, x = 5000 lies far beyond the 100-pixel form.
INSTANTIATE_TEST_SUITE_P(
    RgnShaper, RgnShaperFailure,
    testing::Values(
        FailureCase{"picture_missing", " 1; 1; 3\r\n", true, Throws<forms::PictureError>},
        FailureCase{"rgp_missing", nullptr, false, Throws<forms::FileError>},
        FailureCase{"no_record", "", false, Throws<rgnfile::RgpFormatError>},
        FailureCase{"malformed", " 1; 1; x\r\n", false, Throws<rgnfile::RgpFormatError>},
        FailureCase{"incomplete", " 1; 1; 3\r\n 2; 2\r\n", false, Throws<rgnfile::RgpFormatError>},
        FailureCase{"sum_leaves_32_bits", " 2147483647; 1; 1\r\n", false,
                    Throws<shape::RgnShapeError>},
        FailureCase{"only_width_0", " 1; 1; 0\r\n", false, Throws<shape::RgnShapeError>},
        FailureCase{"outside_window", " 5000; 1; 3\r\n", false, Throws<shape::RgnShapeError>}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A toolkit whose windows have no handle the layer knows, so SetWindowRgn refuses.
class NoWindowBackend : public forms::Backend {
 public:
  explicit NoWindowBackend(forms::Backend& real) : real_(real) {}
  // Without a peer the form has no native window to receive a region.
  std::unique_ptr<forms::FormPeer> CreateForm(forms::Form&) override { return nullptr; }
  // Decoding is passed on to the real backend, so the bitmap loads normally and the refusal of the
  // region is what the test observes.
  forms::Picture DecodePicture(const std::u16string& path) override {
    return real_.DecodePicture(path);
  }
  void DoEvents() override {}
  int LogicalDpiX() const override { return 96; }
  int LogicalDpiY() const override { return 96; }
  win32::HWND ActiveWindow() const override { return 0; }
  std::u16string DefaultFontName() const override { return real_.DefaultFontName(); }
  int Run() override { return 0; }

 private:
  forms::Backend& real_;
};

TEST_F(RgnShaperTest, RefusedRegionStaysWithModuleUntilReleased) {
  forms::Backend* real = forms::CurrentBackend();
  NoWindowBackend backend(*real);
  // The backend is a local object and the form uses it, so the inner scope destroys the form
  // first, and the real backend is put back before this one goes away.
  forms::InstallBackend(&backend);
  {
    PlainForm headless;
    const std::size_t live = LiveRegionCount();
    // A zero result means the window did not take the region. Ownership then stays with the
    // module, which is why the handle can be read back and the live count is one higher.
    EXPECT_EQ(RgnShaper::ApplyRgnFile(headless, U16(Rgp("a.rgp", " 1; 1; 3\r\n")), U16(bitmap_)),
              0);
    const HRGN kept = RgnShaper::ShapeRgn();
    ASSERT_NE(kept, 0);
    EXPECT_EQ(LiveRegionCount(), live + 1);
    // A second call frees the refused region before it builds.
    EXPECT_EQ(RgnShaper::ApplyRgnFile(headless, U16(Rgp("b.rgp", " 2; 2; 1\r\n")), U16(bitmap_)),
              0);
    EXPECT_EQ(LiveRegionCount(), live + 1);
    // The old handle must no longer resolve. This also shows that the second region received a
    // different handle value.
    EXPECT_EQ(GetRgnBox(kept, nullptr), ERROR) << "the first refused region is gone";
    RgnShaper::ReleaseRgn();
    EXPECT_EQ(RgnShaper::ShapeRgn(), 0);
    EXPECT_EQ(LiveRegionCount(), live);
  }
  forms::InstallBackend(real);
}

TEST_F(RgnShaperTest, PreviewClickHidesAndKeepsItsShape) {
  shape::TestRgn preview;
  EXPECT_EQ(preview.Caption(), u"TestRgn");
  EXPECT_EQ(preview.BackColor(), 0x00FF0000u);
  EXPECT_EQ(preview.ClientPixelWidth(), 576);
  EXPECT_EQ(preview.ClientPixelHeight(), 466);
  ASSERT_NE(RgnShaper::ApplyRgnFile(preview, U16(Rgp("a.rgp", " 1; 1; 3\r\n")), U16(bitmap_)), 0);
  preview.Show();
  EXPECT_TRUE(preview.Visible());
  // The handler is called directly, so no mouse event or event loop is needed.
  preview.Form_Click();
  EXPECT_FALSE(preview.Visible());
  // The click hides the form without unloading it, so the window survives along with the region it
  // owns.
  EXPECT_TRUE(preview.IsLoaded());
  EXPECT_TRUE(WindowShape(preview) == Runs({{1, 1, 4, 2}}));
}

}  // namespace
