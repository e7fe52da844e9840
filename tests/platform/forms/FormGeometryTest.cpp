// Forms and controls without a native toolkit: properties are kept, twips are kept
// in whole pixels (rounded to the nearest), the outer size adds the metric frame.
#include <gtest/gtest.h>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "platform/win32/SystemMetrics.h"

namespace {

using forms::BorderStyleKind;

TEST(FormGeometry, OuterSizeIsClientPlusMetricFrame) {
  forms::Form form;
  form.SetClientSize(4995, 3840);
  const auto m = win32::LayerFrame();
  EXPECT_FLOAT_EQ(form.ScaleWidth(), 4995);
  EXPECT_FLOAT_EQ(form.ScaleHeight(), 3840);
  // 4995 / 15 = 333 and 3840 / 15 = 256 client pixels; the frame is added in pixels before going
  // back to twips.
  EXPECT_FLOAT_EQ(form.Width(), (333 + m.left + m.right) * 15.0f);
  EXPECT_FLOAT_EQ(form.Height(), (256 + m.top + m.bottom) * 15.0f);
}

TEST(FormGeometry, SettingOuterSizeSetsClient) {
  forms::Form form;
  const auto m = win32::LayerFrame();
  // Height and width are set separately, and each must take only its own two frame sides off the
  // client.
  form.Height((161 + 60) * 15.0f);
  form.Width((257 + 20) * 15.0f);
  EXPECT_EQ(form.ClientPixelWidth(), 257 + 20 - m.left - m.right);
  EXPECT_EQ(form.ClientPixelHeight(), 161 + 60 - m.top - m.bottom);
  EXPECT_FLOAT_EQ(form.Width(), (257 + 20) * 15.0f);
  EXPECT_FLOAT_EQ(form.Height(), (161 + 60) * 15.0f);
}

TEST(FormGeometry, BorderlessFormHasNoFrame) {
  forms::Form form;
  form.BorderStyle(BorderStyleKind::None);
  form.SetClientSize(1500, 750);
  EXPECT_FLOAT_EQ(form.Width(), 1500);
  EXPECT_FLOAT_EQ(form.Height(), 750);
}

TEST(FormGeometry, OuterSizeSmallerThanFrameGivesEmptyClient) {
  forms::Form form;
  // 15 twips are one pixel, less than the frame needs, so the client width stops at 0 instead of
  // going negative.
  form.Width(15);
  EXPECT_EQ(form.ClientPixelWidth(), 0);
}

TEST(FormGeometry, PositionIsOuterCorner) {
  forms::Form form;
  const auto f = form.Frame();
  form.Left(300);
  form.Top(450);
  // 300 / 15 = 20 and 450 / 15 = 30 place the outer corner; the client area starts further in by
  // the frame's left and top.
  EXPECT_EQ(form.ClientPixelLeft(), 20 + f.left);
  EXPECT_EQ(form.ClientPixelTop(), 30 + f.top);
  EXPECT_FLOAT_EQ(form.Left(), 300);
  EXPECT_FLOAT_EQ(form.Top(), 450);
}

struct RoundCase {
  const char* name;
  float twips;
  int pixels;
};

class ControlRounding : public testing::TestWithParam<RoundCase> {};

// 127 / 15 is 8.47 and gives 8, while 128 / 15 is 8.53 and gives 9. Reading Left back returns the
// rounded place, 120 or 135, not the value that was set.
TEST_P(ControlRounding, TwipsRoundToNearestPixel) {
  forms::Form form;
  forms::Label label(form);
  label.Left(GetParam().twips);
  EXPECT_EQ(label.PixelLeft(), GetParam().pixels);
  EXPECT_FLOAT_EQ(label.Left(), GetParam().pixels * 15.0f);
}

// The case names become part of the test names, which is why they use underscores and no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ControlRounding,
                         testing::Values(RoundCase{"exact", 120, 8},
                                         RoundCase{"below_half", 127, 8},
                                         RoundCase{"above_half", 128, 9},
                                         RoundCase{"negative", -30, -2}, RoundCase{"zero", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Controls, MoveSetsAllFourInPixels) {
  forms::Form form;
  forms::CommandButton button(form);
  // The order is left, top, width, height: 256, 48, 65 and 17 pixels at 15 twips each.
  button.Move(3840, 720, 975, 255);
  EXPECT_EQ(button.PixelLeft(), 256);
  EXPECT_EQ(button.PixelTop(), 48);
  EXPECT_EQ(button.PixelWidth(), 65);
  EXPECT_EQ(button.PixelHeight(), 17);
}

TEST(Controls, KeepPropertiesWithoutWindow) {
  forms::Form form;
  forms::TextBox text(form);
  forms::Label label(form);
  text.Text(u"プロジェクト");
  label.Caption(u"元となるビットマップ");
  EXPECT_EQ(text.Text(), u"プロジェクト");
  EXPECT_EQ(label.Caption(), u"元となるビットマップ");
  // Controls are listed in the order they were constructed, so the text box comes first.
  ASSERT_EQ(form.Controls().size(), 2u);
  EXPECT_EQ(form.Controls()[0], &text);
}

// The form lists its controls by pointer, so one that stayed listed after its destruction would
// dangle.
TEST(Controls, DestroyedControlLeavesItsForm) {
  forms::Form form;
  { forms::Label label(form); }
  EXPECT_TRUE(form.Controls().empty());
}

TEST(Controls, PerformClickRunsClickOnlyWhenEnabled) {
  forms::Form form;
  forms::CommandButton button(form);
  int clicks = 0;
  button.Click = [&] { ++clicks; };
  button.PerformClick();
  button.Enabled(forms::False);
  button.PerformClick();
  EXPECT_EQ(clicks, 1);
}

TEST(FormWithoutToolkit, LoadsAndShowsWithoutWindow) {
  forms::Form form;
  EXPECT_FALSE(form.IsLoaded());
  // Asking for the handle loads the form as a side effect, even though the handle is 0 without a
  // toolkit. The checks before and after depend on this order.
  EXPECT_EQ(form.hWnd(), 0);
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_NE(form.hDC(), 0);
  form.Show();
  EXPECT_TRUE(forms::IsTrue(form.Visible()));
  form.Hide();
  EXPECT_FALSE(forms::IsTrue(form.Visible()));
}

TEST(FormWithoutToolkit, DefaultFontIsNinePointGothic) {
  forms::Form form;
  EXPECT_EQ(form.Font().Name, u"IPAGothic");
  EXPECT_EQ(form.Font().Size, 90000);
  EXPECT_EQ(form.Font().Bold, forms::False);
}

}  // namespace
