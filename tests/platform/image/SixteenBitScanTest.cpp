// A 16-bit bitmap on a white background, loaded and scanned as the program does: the
// background gives no shape (with Qt's decoder its white came out 0xF8F8F8, so every
// pixel was shape and the preview a rectangle).
#include <gtest/gtest.h>

#include <memory>

#include "platform/forms/Picture.h"
#include "rgnfile/RunRec.h"
#include "scan/PixelScan.h"
#include "tests/platform/image/BmpWriter.h"
#include "tests/support/AsciiBitmap.h"
#include "tests/support/TempDir.h"

namespace {

struct Scan {
  std::unique_ptr<scan::PixelRec[]> pixels{new scan::PixelRec[rgnfile::kTableLast + 1]()};
  std::unique_ptr<rgnfile::RunRec[]> runs{new rgnfile::RunRec[rgnfile::kTableLast + 1]()};
  std::int32_t pixelCount = 0, runCount = 0;
};

TEST(SixteenBitScan, WhiteBackgroundGivesNoShape) {
  const struct {
    const char* name;
    std::uint32_t compression;
    std::uint32_t masks[3];
    std::uint32_t white, black;
  } cases[] = {{"5-5-5", 0, {}, 0x7FFF, 0}, {"5-6-5", 3, {0xF800, 0x07E0, 0x001F}, 0xFFFF, 0}};
  rgntest::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bmptest::Layout l;
    l.bpp = 16;
    l.compression = c.compression;
    std::copy(c.masks, c.masks + 3, l.masks);
    const std::uint32_t w = c.white, k = c.black;
    // 5 × 4, a black run of two in row 2; the rest white.
    const std::vector<std::uint32_t> values = {w, w, w, w, w,  //
                                               w, w, w, w, w,  //
                                               w, w, k, k, w,  //
                                               w, w, w, w, w};
    const auto path = dir / (std::string(c.name) + ".bmp");
    rgntest::WriteBytes(path, bmptest::MakePackedBmp(l, 5, 4, values));
    const std::string s = path.string();
    const forms::Picture p = forms::LoadPictureUncached(std::u16string(s.begin(), s.end()));
    Scan scan;
    ASSERT_EQ(scan::ScanShape({p.Bits(), p.Width(), p.Height(), p.Stride()}, scan.pixels.get(),
                              scan.pixelCount, scan.runs.get(), scan.runCount),
              scan::ScanStatus::Ok);
    ASSERT_EQ(scan.runCount, 1);
    EXPECT_EQ(scan.runs[1].X, 2);
    EXPECT_EQ(scan.runs[1].Y, 2);
    EXPECT_EQ(scan.runs[1].Width, 2);
  }
}

}  // namespace
