// The region builder on files it must refuse: one record more than its table holds, a
// coordinate that leaves 32 bits, a missing picture or file. Each refusal leaves the
// window as it was and no region behind; a file that fits shapes the window, and the
// window's region goes with the window.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/forms/Form.h"
#include "platform/forms/PictureError.h"
#include "platform/forms/TextFile.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/WindowRgn.h"
#include "rgnfile/RgpFormatError.h"
#include "rgnfile/RgpWriter.h"
#include "shape/RgnShapeError.h"
#include "shape/RgnShaper.h"
#include "tests/app/AppTestSupport.h"
#include "tests/hardening/AppFixture.h"
#include "tests/support/AsciiBitmap.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;
using apptest::U16;
using rgnfile::kTableLast;
using rgnfile::RunRec;

// Each test starts with a fresh, unshaped form. RgnShaper is called through static functions, so
// whatever it still holds would carry over into the next test unless TearDown released it.
class ShaperFault : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { apptest::EnsureToolkit(); }
  void SetUp() override {
    rgntest::WriteAsciiBitmap(dir / "a.bmp", kExampleArt);
    form = std::make_unique<forms::Form>();
    before = HandleCounts::Now();
  }
  void TearDown() override {
    // Released before the count, so a region the shaper still holds is not mistaken for a leak.
    shape::RgnShaper::ReleaseRgn();
    form.reset();
    EXPECT_EQ(HandleCounts::Now(), before) << "a handle outlived the form";
  }
  // The window has no region of its own.
  bool Unshaped() {
    // GetWindowRgn copies into a region that must already exist, so an empty one is made for it.
    // It is deleted before returning, which keeps the region counts of the callers unchanged.
    const win32::HRGN probe = win32::CreateRectRgn(0, 0, 0, 0);
    const int kind = win32::GetWindowRgn(form->hWnd(), probe);
    win32::DeleteObject(probe);
    return kind == win32::ERROR;
  }
  // Records are numbered from 1 and slot 0 stays unused, hence count + 1. The filler repeats four
  // small runs (i = 1 gives {2, 2, 1}, i = 4 gives {1, 1, 1}), so even a full table describes a
  // tiny shape. `last` comes at the end, after valid records.
  void WriteRuns(const fs::path& path, std::int32_t count, RunRec last) {
    auto runs = std::make_unique<RunRec[]>(static_cast<std::size_t>(count) + 1);
    for (std::int32_t i = 1; i < count; ++i) runs[i] = {1 + i % 4, 1 + i % 2, 1};
    runs[count] = last;
    apptest::WriteFile(path, rgnfile::FormatRgpText(runs.get(), count));
  }
  // The form must be unshaped on entry, or the Unshaped check fails whatever the call does.
  template <typename Error>
  void ExpectRefused(const fs::path& rgp, const fs::path& bitmap) {
    const std::size_t regions = win32::LiveRegionCount();
    EXPECT_THROW(shape::RgnShaper::ApplyRgnFile(*form, U16(rgp), U16(bitmap)), Error);
    EXPECT_EQ(shape::RgnShaper::ShapeRgn(), 0);
    EXPECT_EQ(win32::LiveRegionCount(), regions) << "the refused build left a region";
    // ShapeRgn is 0 after a success too, so only the window itself shows that nothing was applied.
    EXPECT_TRUE(Unshaped());
    EXPECT_EQ(forms::FreeFile(), 1);
  }
  apptest::TempDir dir;
  std::unique_ptr<forms::Form> form;
  HandleCounts before{};
};

TEST_F(ShaperFault, TableLimitIsKept) {
  WriteRuns(dir / "full.rgp", kTableLast, {2, 1, 2});
  EXPECT_NE(shape::RgnShaper::ApplyRgnFile(*form, U16(dir / "full.rgp"), U16(dir / "a.bmp")), 0);
  EXPECT_FALSE(Unshaped());
  EXPECT_EQ(shape::RgnShaper::ShapeRgn(), 0) << "the window owns its region";

  auto other = std::make_unique<forms::Form>();
  // ExpectRefused works on `form`, which is shaped by now, so the new form takes its place for the
  // refusal.
  std::swap(form, other);
  WriteRuns(dir / "over.rgp", kTableLast + 1, {2, 1, 2});
  ExpectRefused<rgnfile::RgpFormatError>(dir / "over.rgp", dir / "a.bmp");
  std::swap(form, other);
  other.reset();  // its region goes with it
}

TEST_F(ShaperFault, RefusedFilesLeaveTheWindowAsItWas) {
  // 2147483647 is the largest signed 32-bit value, so adding 1 already leaves the range. The three
  // files put it in the first, second and third field in turn.
  WriteRuns(dir / "edge.rgp", 3, {2147483647, 1, 1});
  ExpectRefused<shape::RgnShapeError>(dir / "edge.rgp", dir / "a.bmp");
  WriteRuns(dir / "low.rgp", 3, {1, 2147483647, 1});
  ExpectRefused<shape::RgnShapeError>(dir / "low.rgp", dir / "a.bmp");
  WriteRuns(dir / "wide.rgp", 3, {1, 1, 2147483647});
  ExpectRefused<shape::RgnShapeError>(dir / "wide.rgp", dir / "a.bmp");
  apptest::WriteFile(dir / "empty.rgp", "");
  ExpectRefused<rgnfile::RgpFormatError>(dir / "empty.rgp", dir / "a.bmp");
  // These records are well formed, which leaves the missing bitmap as the reason for the refusal.
  WriteRuns(dir / "ok.rgp", 3, {2, 1, 2});
  ExpectRefused<forms::PictureError>(dir / "ok.rgp", dir / "missing.bmp");
  ExpectRefused<forms::FileError>(dir / "missing.rgp", dir / "a.bmp");
  ExpectRefused<forms::FileError>(dir.path(), dir / "a.bmp");
}

TEST_F(ShaperFault, ReleaseWithoutARegionIsHarmless) {
  shape::RgnShaper::ReleaseRgn();
  shape::RgnShaper::ReleaseRgn();
  EXPECT_EQ(shape::RgnShaper::ShapeRgn(), 0);
}

}  // namespace
}  // namespace hardening
