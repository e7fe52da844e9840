// The progress window: its design settings and its refusal of every close request.
#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/RgnStart.h"
#include "platform/forms/Types.h"
#include "platform/qt/QtWindows.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Each test gets its own form, and the toolkit is set up once for the suite before the first form
// is constructed. The design test reads the settings while the form is still unloaded, then loads
// it, because the caption's width can be measured only with the native window's font. The refusal
// test sends close requests by two routes, through the native widget and straight to the form's
// handler, and ends with a hide from code.
class RgnStartTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { apptest::EnsureToolkit(); }
  app::RgnStart form;
};

TEST_F(RgnStartTest, DesignSettings) {
  EXPECT_EQ(form.Caption(), u"リージョン作成中");
  EXPECT_FALSE(forms::IsTrue(form.MinButton()));
  EXPECT_FALSE(forms::IsTrue(form.MaxButton()));
  EXPECT_TRUE(forms::IsTrue(form.ControlBox()));
  EXPECT_EQ(form.BorderStyle(), forms::BorderStyleKind::Sizable);
  EXPECT_EQ(form.StartUpPosition(), forms::StartUpPositionKind::WindowsDefault);
  EXPECT_EQ(form.ClientPixelWidth(), 270);
  EXPECT_EQ(form.ClientPixelHeight(), 192);
  EXPECT_EQ(form.Label1.Caption(), u"以下のビットマップに対するリージョンを作成します");
  EXPECT_EQ(form.Label1.PixelLeft(), 8);
  EXPECT_EQ(form.Label1.PixelTop(), 8);
  EXPECT_EQ(form.Label1.PixelWidth(), 265);
  EXPECT_EQ(form.Label1.PixelHeight(), 17);
  EXPECT_EQ(form.Picture1.ScaleMode(), 3);
  EXPECT_TRUE(forms::IsTrue(form.Picture1.AutoSize()));
  EXPECT_EQ(form.Picture1.PixelLeft(), 8);
  EXPECT_EQ(form.Picture1.PixelTop(), 24);
  EXPECT_EQ(form.Picture1.PixelWidth(), 257);
  EXPECT_EQ(form.Picture1.PixelHeight(), 161);
  // Everything above was read without a native window, so the design values must not depend on
  // Load.
  EXPECT_FALSE(form.IsLoaded());
  form.Load();
  QWidget* window = qtk::WidgetFor(form.hWnd());
  ASSERT_NE(window, nullptr);
  EXPECT_LE(QFontMetrics(window->font())
                .horizontalAdvance(QString::fromStdU16String(form.Label1.Caption())),
            form.Label1.PixelWidth())
      << "the explanation does not fit on one line";
}

// The close box, the system menu and the keyboard all reach the window as a close
// request; none of them closes it.
TEST_F(RgnStartTest, RefusesEveryCloseRequest) {
  form.Show();
  QWidget* window = qtk::WidgetFor(form.hWnd());
  ASSERT_NE(window, nullptr);
  // QWidget::close returns false when the close event was ignored, so this checks the answer as
  // well as the visibility below.
  EXPECT_FALSE(window->close());
  QApplication::processEvents();
  EXPECT_TRUE(forms::IsTrue(form.Visible()));
  EXPECT_TRUE(window->isVisible());
  // The handler is called directly here, so each of these modes gets its own answer whatever mode
  // the widget's close event carries.
  for (auto mode : {forms::UnloadModeKind::FormControlMenu, forms::UnloadModeKind::FormCode,
                    forms::UnloadModeKind::AppWindows}) {
    EXPECT_FALSE(form.OnPeerCloseRequest(mode)) << static_cast<int>(mode);
  }
  EXPECT_TRUE(forms::IsTrue(form.Visible()));
  // Refusing to close must not block hiding: code can still take the window off the screen.
  form.Hide();
  EXPECT_FALSE(forms::IsTrue(form.Visible()));
}

}  // namespace
