// Picture boxes measure in pixels with ScaleMode 3, size to their picture with AutoSize
// and report the colour they show at a point.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/Picture.h"
#include "platform/forms/PictureBox.h"

namespace {

// 3 × 2: red, green, blue / black, white, almost white (0xAARRGGBB).
forms::Picture SmallPicture() {
  // Pixels are given row by row from the top, three to a row.
  return forms::Picture(3, 2,
                        {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFFFFFFFF, 0xFFFEFFFF});
}

TEST(Picture, KeepsSizeAndPixels) {
  const forms::Picture p = SmallPicture();
  EXPECT_FALSE(p.IsEmpty());
  EXPECT_EQ(p.Width(), 3);
  EXPECT_EQ(p.Height(), 2);
  EXPECT_EQ(p.Stride(), 3);
  // Pixel (2, 1) is at index 1 * 3 + 2 = 5; Bits keeps the stored order, while ColorAt swaps red
  // and blue and drops alpha.
  EXPECT_EQ(p.Bits()[5], 0xFFFEFFFFu);
  EXPECT_EQ(p.ColorAt(0, 0), 0x0000FFu);  // red in the low byte
  EXPECT_EQ(p.ColorAt(2, 0), 0xFF0000u);
}

// A decoder's padded rows are shared, not copied: the owner lives as long as the picture.
TEST(Picture, SharesPaddedRowsOfItsOwner) {
  auto rows = std::make_shared<std::vector<std::uint32_t>>(std::vector<std::uint32_t>{
      0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xDEADBEEF,  // row 0 and one pixel of padding
      0xFF000000, 0xFFFFFFFF, 0xFFFEFFFF, 0xDEADBEEF});
  std::weak_ptr<std::vector<std::uint32_t>> alive = rows;
  forms::Picture p(3, 2, 4, rows->data(), rows);
  // Drops the test's own reference, leaving the picture as the only owner.
  rows.reset();
  ASSERT_FALSE(alive.expired()) << "the picture keeps its pixels' owner";
  EXPECT_EQ(p.Stride(), 4);
  // With a stride of 4 this reads index 1 * 4 + 2 = 6. A stride of 3 would read index 5, plain
  // white, and the next check would hit the padding.
  EXPECT_EQ(p.ColorAt(2, 1), 0xFFFFFEu);
  EXPECT_EQ(p.ColorAt(0, 1), 0x000000u);
  p = forms::Picture();
  EXPECT_TRUE(alive.expired());
  // A valid owner again, so that the stride is the only reason for the second refusal below.
  rows = std::make_shared<std::vector<std::uint32_t>>(1);
  const std::uint32_t pixel = 0;
  EXPECT_THROW(forms::Picture(1, 1, 1, &pixel, nullptr), std::invalid_argument) << "no owner";
  EXPECT_THROW(forms::Picture(2, 1, 1, &pixel, rows), std::invalid_argument) << "stride < width";
}

TEST(Picture, DefaultIsEmpty) {
  const forms::Picture p;
  EXPECT_TRUE(p.IsEmpty());
  EXPECT_EQ(p.Width(), 0);
  EXPECT_EQ(p.Bits(), nullptr);
}

TEST(Picture, RefusesMismatchedPixels) {
  EXPECT_THROW(forms::Picture(2, 2, {1, 2, 3}), std::invalid_argument);
  // Zero pixels do match 0 × 1, yet a zero width is refused; the empty picture comes from the
  // default constructor.
  EXPECT_THROW(forms::Picture(0, 1, {}), std::invalid_argument);
}

class PictureBoxTest : public testing::Test {
 protected:
  forms::Form form;
  // Declared after the form it is built on, so it is also destroyed before it.
  forms::PictureBox box{form};
  void SetUp() override {
    // In pixels: left 8, top 24, width 257, height 161. The expectations below build on these.
    box.Move(120, 360, 3855, 2415);
    box.ScaleMode(3);
  }
};

TEST_F(PictureBoxTest, AutoSizeTakesPictureSize) {
  box.AutoSize(forms::True);
  box.Picture(SmallPicture());
  EXPECT_FLOAT_EQ(box.ScaleWidth(), 3);
  EXPECT_FLOAT_EQ(box.ScaleHeight(), 2);
  EXPECT_EQ(box.PixelLeft(), 8);
  EXPECT_EQ(box.PixelTop(), 24);
}

TEST_F(PictureBoxTest, WithoutAutoSizeKeepsItsSize) {
  box.Picture(SmallPicture());
  // The default border takes four pixels off each dimension, leaving an inner area of 253 × 157.
  EXPECT_FLOAT_EQ(box.ScaleWidth(), 257 - 4);
  EXPECT_FLOAT_EQ(box.ScaleHeight(), 161 - 4);
}

TEST_F(PictureBoxTest, TwipsScaleModeReportsTwips) {
  box.ScaleMode(1);
  box.AutoSize(forms::True);
  box.Picture(SmallPicture());
  EXPECT_FLOAT_EQ(box.ScaleWidth(), 45);
  // Point takes its coordinates in the current scale as well: 15 twips are pixel 1, the green one.
  EXPECT_EQ(box.Point(15, 0), 0x00FF00);
  EXPECT_THROW(box.ScaleMode(2), std::invalid_argument);
}

// The inner area is 253 × 157, so (252, 156) is its last pixel and still shows the back colour.
// Coordinates are floored: 1.9 falls in pixel 1, and -0.5 goes to -1 and is outside, where cutting
// off the fraction would give 0.
TEST_F(PictureBoxTest, PointGivesPictureThenBackColourThenMinusOne) {
  box.BackColor(0x00123456);
  box.Picture(SmallPicture());
  struct Case {
    const char* name;
    float x, y;
    std::int32_t colour;
  } cases[] = {
      {"red corner", 0, 0, 0x0000FF},
      {"blue", 2, 0, 0xFF0000},
      {"white", 1, 1, 0xFFFFFF},
      {"almost white", 2, 1, 0xFFFFFE},
      {"fraction floors", 1.9f, 0.5f, 0x00FF00},
      {"beside picture", 3, 0, 0x123456},
      {"below picture", 0, 2, 0x123456},
      {"last inner pixel", 252, 156, 0x123456},
      {"right of inner", 253, 0, -1},
      {"below inner", 0, 157, -1},
      {"negative", -0.5f, 0, -1},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(box.Point(c.x, c.y), c.colour);
  }
}

TEST_F(PictureBoxTest, BorderlessBoxIsAllInner) {
  box.BorderStyle(0);
  box.AutoSize(forms::True);
  box.Picture(SmallPicture());
  // With no border the outer width equals the picture's width.
  EXPECT_EQ(box.PixelWidth(), 3);
  EXPECT_FLOAT_EQ(box.ScaleWidth(), 3);
}

}  // namespace
