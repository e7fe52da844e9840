// A form's native window: properties handed over at load, client size and frame,
// pointer, background, close requests, handles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontInfo>
#include <QImage>
#include <QTest>
#include <QTimer>

#include "platform/forms/App.h"
#include "platform/forms/Backend.h"
#include "platform/forms/Form.h"
#include "platform/forms/Picture.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtWindows.h"
#include "platform/qt/WindowShape.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/UiBackend.h"
#include "platform/win32/Window.h"
#include "tests/platform/qt/ToolkitEnvironment.h"

namespace {

using rgntest::WaitFor;
using rgntest::WindowOf;

// Drives forms through their public properties and compares the result with the real Qt widget
// found behind the form's handle. Asking for the handle loads the form, so a test that checks the
// unloaded state does so before it looks for the window. The handle ties the parts together: the
// window table, the widget lookup and the device contexts are all asked with it or about it. Sizes
// go in as twips and are checked in pixels. The later tests shape windows through the window table
// and check which parts survive, then cover message passes and the step before the process ends.
qtk::FormWindow* FormWindowOf(forms::Form& form) { return qtk::FormWindowFor(form.hWnd()); }

TEST(Toolkit, ScreenIs96DpiAndTheUiFontIsNinePointGothic) {
  // An inch is 1440 twips, so 96 dpi gives 1440 / 96 = 15. The twip values in the tests below are
  // built on this ratio and would all shift with another resolution.
  EXPECT_FLOAT_EQ(forms::TwipsPerPixelX(), 15);
  EXPECT_FLOAT_EQ(forms::TwipsPerPixelY(), 15);
  const QFont font = QApplication::font();
  EXPECT_EQ(font.family(), "IPAPGothic");
  EXPECT_EQ(font.pointSize(), 9);
  EXPECT_EQ(QFontInfo(font).family(), "IPAPGothic");  // really found, not a substitute
  forms::Form form;
  EXPECT_EQ(form.Font().Name, u"IPAPGothic");
}

TEST(Toolkit, InstallsTheDefaultMessageBoxAndDialogBackends) {
  const win32::UiBackend& ui = win32::CurrentUi();
  EXPECT_NE(ui.messageBox, nullptr);
  EXPECT_NE(ui.fileDialog, nullptr);
  EXPECT_NE(ui.colorDialog, nullptr);
  EXPECT_NE(ui.fontDialog, nullptr);
  EXPECT_NE(ui.printDialog, nullptr);
  EXPECT_NE(ui.help, nullptr);
}

TEST(FormWindow, PropertiesSetBeforeLoadReachTheWindow) {
  forms::Form form;
  form.Caption(u"変形フォーム作成");
  form.BackColor(0x00FF0000);
  // In pixels this is 4995 / 15 = 333 by 3840 / 15 = 256, the size expected of the client below.
  form.SetClientSize(4995, 3840);
  EXPECT_FALSE(form.IsLoaded());
  // Fetching the window loads the form, so this must stay after the IsLoaded check.
  qtk::FormWindow* window = FormWindowOf(form);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("変形フォーム作成"));
  EXPECT_EQ(window->client()->size(), QSize(333, 256));
  EXPECT_EQ(window->size(), QSize(333, 256));  // decorated: the desktop adds the frame
  // Form colours are 0x00BBGGRR: the FF in the third byte is blue, while QColor takes red, green,
  // blue.
  EXPECT_EQ(window->backColor(), QColor(0, 0, 255));
  EXPECT_FALSE(window->isVisible());
}

TEST(FormWindow, OuterSizeFollowsTheMetricFrame) {
  forms::Form form;
  form.Load();
  const int fx =
      win32::GetSystemMetrics(win32::SM_CXBORDER) + win32::GetSystemMetrics(win32::SM_CXDLGFRAME);
  const int fy =
      win32::GetSystemMetrics(win32::SM_CYBORDER) + win32::GetSystemMetrics(win32::SM_CYDLGFRAME);
  const int caption = win32::GetSystemMetrics(win32::SM_CYCAPTION);
  // Height and Width are outer sizes: 221 and 277 pixels. The client gets what is left after two
  // side frames in width, and after the caption and two frames in height.
  form.Height((161 + 60) * forms::TwipsPerPixelY());
  form.Width((257 + 20) * forms::TwipsPerPixelX());
  EXPECT_EQ(FormWindowOf(form)->client()->size(),
            QSize(257 + 20 - 2 * fx, 161 + 60 - caption - 2 * fy));
  // Reading back gives the outer size again, 277 * 15 = 4155 twips, so the frame taken off for the
  // client is added back without rounding loss.
  EXPECT_FLOAT_EQ(form.Width(), (257 + 20) * 15.0f);
  EXPECT_FLOAT_EQ(form.Height(), (161 + 60) * 15.0f);
}

TEST(FormWindow, UserResizeIsReportedBack) {
  forms::Form form;
  form.Show();
  FormWindowOf(form)->resize(200, 100);
  // The resize is made on the widget, behind the form's back. The form learns of it through Qt's
  // events, so the test waits instead of reading the size at once.
  ASSERT_TRUE(WaitFor([&] { return form.ClientPixelWidth() == 200; }));
  // 200 pixels * 15 = 3000 twips, and 100 * 15 = 1500.
  EXPECT_FLOAT_EQ(form.ScaleWidth(), 3000);
  EXPECT_FLOAT_EQ(form.ScaleHeight(), 1500);
}

TEST(FormWindow, ManualPositionPlacesTheClientInsideTheFrame) {
  forms::Form form;
  form.StartUpPosition(forms::StartUpPositionKind::Manual);
  form.Left(1500);
  form.Top(3000);
  form.Show();
  const auto f = form.Frame();
  // Left and Top name the outer corner, here pixel (100, 200). Qt's geometry() leaves out the
  // window frame, so the client's corner lies further in by the left and top frame widths.
  EXPECT_EQ(FormWindowOf(form)->geometry().topLeft(), QPoint(100 + f.left, 200 + f.top));
  EXPECT_FLOAT_EQ(form.Left(), 1500);
}

TEST(FormWindow, FrameFlagsFollowButtonsAndBorderStyle) {
  forms::Form form;
  form.MaxButton(forms::False);
  // The pointer is fetched once and used after each style change, so a change of border has to act
  // on the same widget and not replace it.
  qtk::FormWindow* window = FormWindowOf(form);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
  form.BorderStyle(forms::BorderStyleKind::FixedSingle);
  // A fixed border is expressed as equal minimum and maximum sizes, which leaves the user no room
  // to resize.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  form.BorderStyle(forms::BorderStyleKind::None);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
}

TEST(FormWindow, MousePointerShowsTheWaitCursorUntilSetBack) {
  forms::Form form;
  form.Show();
  QWidget* window = WindowOf(form);
  form.MousePointer(forms::MousePointerKind::Hourglass);
  // WA_SetCursor tells a cursor set on this widget from one inherited from elsewhere.
  EXPECT_TRUE(window->testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // per form, not for the application
  form.MousePointer(forms::MousePointerKind::Default);
  EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST(FormWindow, PointerSetBeforeLoadIsHandedOver) {
  forms::Form form;
  form.MousePointer(forms::MousePointerKind::Hourglass);
  EXPECT_EQ(WindowOf(form)->cursor().shape(), Qt::WaitCursor);
}

TEST(FormWindow, BackgroundPictureAtTopLeftOverBackColour) {
  forms::Form form;
  form.SetClientSize(150, 150);  // 10 × 10 pixels
  form.BackColor(0x00FF0000);    // blue
  EXPECT_FALSE(form.IsLoaded());
  // Picture pixels are 0xAARRGGBB, unlike the 0x00BBGGRR of BackColor: one row of two, red and
  // then green.
  form.Picture(forms::Picture(2, 1, {0xFFFF0000, 0xFF00FF00}));
  EXPECT_TRUE(form.IsLoaded());  // setting the picture loads the form
  EXPECT_FALSE(forms::IsTrue(form.Visible()));
  form.Show();
  const QImage shot = FormWindowOf(form)->client()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(0, 0), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(1, 0), QColor(0, 255, 0));
  // The first pixels right of and below the 2 x 1 picture show the back colour, so the picture is
  // neither tiled nor stretched.
  EXPECT_EQ(shot.pixelColor(2, 0), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(0, 1), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(9, 9), QColor(0, 0, 255));
}

TEST(FormWindow, ShowIsModelessAndHideKeepsTheFormLoaded) {
  forms::Form form;
  form.Show();
  EXPECT_TRUE(forms::IsTrue(form.Visible()));
  EXPECT_EQ(WindowOf(form)->parentWidget(), nullptr);
  EXPECT_FALSE(WindowOf(form)->isModal());
  // Kept to prove that hiding does not destroy and recreate the window under a new handle.
  const win32::HWND handle = form.hWnd();
  form.Hide();
  EXPECT_FALSE(forms::IsTrue(form.Visible()));
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_EQ(form.hWnd(), handle);
}

// Counts the click events that reach the form's virtual handler.
class ClickForm : public forms::Form {
 public:
  int clicks = 0;
  void Form_Click() override { ++clicks; }
};

TEST(FormWindow, ClickOnTheClientAreaRaisesFormClick) {
  ClickForm form;
  form.Show();
  QTest::mouseClick(FormWindowOf(form)->client(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(form.clicks, 1);
  // The right button must leave the count at 1.
  QTest::mouseClick(FormWindowOf(form)->client(), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(form.clicks, 1);
}

// Answers each close query with `answer` and records the mode it was asked with. The default 0
// lets the close go on; a test changes it to refuse.
class GuardedForm : public forms::Form {
 public:
  std::int16_t answer = 0;
  std::vector<std::int16_t> modes;
  void Form_QueryUnload(std::int16_t& Cancel, std::int16_t UnloadMode) override {
    modes.push_back(UnloadMode);
    Cancel = answer;
  }
};

TEST(FormWindow, CancelledCloseRequestKeepsTheWindow) {
  GuardedForm form;
  form.answer = forms::True;
  form.Show();
  // QWidget::close() returns false when the close event was refused, which is how the form's
  // Cancel reaches the caller.
  EXPECT_FALSE(WindowOf(form)->close());
  ASSERT_EQ(form.modes.size(), 1u);
  EXPECT_EQ(form.modes[0], 0);  // the close box / system menu
  EXPECT_TRUE(forms::IsTrue(form.Visible()));
  form.answer = 1;  // any non-zero value cancels
  EXPECT_FALSE(WindowOf(form)->close());
  EXPECT_TRUE(forms::IsTrue(form.Visible()));
}

TEST(FormWindow, AcceptedCloseUnloadsTheForm) {
  GuardedForm form;
  form.Caption(u"kept");
  form.Show();
  // Saved before closing, since asking the form for its handle afterwards would load it again and
  // hide the unload.
  const win32::HWND handle = form.hWnd();
  EXPECT_TRUE(qtk::WidgetFor(handle)->close());
  // The unload may finish only after close() has returned. The condition asks IsLoaded alone
  // because that does not load the form.
  ASSERT_TRUE(WaitFor([&] { return !form.IsLoaded(); }));
  EXPECT_EQ(win32::LookupWindow(handle), nullptr);
  // Properties belong to the form object and outlive its window, so the caption is still there to
  // hand to the next one.
  EXPECT_EQ(form.Caption(), u"kept");
  const win32::HWND again = form.hWnd();  // loads anew
  EXPECT_NE(again, 0);
  // A new number means that a handle kept from the first window does not find the second.
  EXPECT_NE(again, handle);
}

TEST(FormWindow, HandlesAreRegisteredAndReleased) {
  // Declared outside the block so that the numbers can still be looked up once the form is
  // destroyed.
  win32::HWND handle = 0;
  win32::HDC hdc = 0;
  {
    forms::Form form;
    handle = form.hWnd();
    hdc = form.hDC();
    EXPECT_NE(win32::LookupWindow(handle), nullptr);
    EXPECT_EQ(qtk::WidgetFor(handle), WindowOf(form));
    EXPECT_EQ(win32::DeviceContextDpiY(hdc), 96);
    EXPECT_EQ(win32::DeviceContextWindow(hdc), handle);
  }
  EXPECT_EQ(win32::LookupWindow(handle), nullptr);
  EXPECT_EQ(qtk::WidgetFor(handle), nullptr);
  // A released context answers 0 dpi where the live one answered 96.
  EXPECT_EQ(win32::DeviceContextDpiY(hdc), 0);
  EXPECT_EQ(qtk::WidgetFor(0), nullptr);
}

TEST(FormWindow, ShapeFromTheWindowTableCutsTheWindowInWindowCoordinates) {
  forms::Form form;
  form.Show();
  const auto f = form.Frame();
  // Right and bottom are exclusive: columns 2 to 4 and row 1, counted from the frame offset, give
  // the region 3 wide and 1 high expected below.
  const win32::RECT runs[] = {{f.left + 2, f.top + 1, f.left + 5, f.top + 2}};
  win32::LookupWindow(form.hWnd())->ApplyShape(runs, true, true);
  // A shaped form is frameless at its outer size: (0, 0) is the outer corner.
  auto* window = qtk::FormWindowFor(form.hWnd());
  EXPECT_EQ(qtk::AppliedWindowShape(*window), QRegion(f.left + 2, f.top + 1, 3, 1));
  const QImage& surface = window->surface();
  const double r = window->devicePixelRatioF();
  // The surface is held in device pixels, so logical coordinates are scaled by the pixel ratio
  // before reading.
  auto alphaAt = [&](int x, int y) { return qAlpha(surface.pixel(int(x * r), int(y * r))); };
  EXPECT_EQ(alphaAt(f.left + 2, f.top + 1), 255);
  EXPECT_EQ(alphaAt(f.left + 4, f.top + 1), 255);
  // Column left + 4 is the last one inside the run and left + 5 the first outside; checking both
  // sides pins the edge to the pixel.
  EXPECT_EQ(alphaAt(f.left + 5, f.top + 1), 0);
  EXPECT_EQ(alphaAt(f.left + 2, f.top), 0);
  // No widget mask on the paint path.
  EXPECT_TRUE(window->mask().isEmpty());
  EXPECT_TRUE(window->client()->mask().isEmpty());
  // With the second argument false the empty list takes the shape away, and the window counts as
  // unshaped again.
  win32::LookupWindow(form.hWnd())->ApplyShape({}, false, true);
  EXPECT_FALSE(window->isShaped());
  EXPECT_TRUE(window->mask().isEmpty());
}

// Only what lies inside the window is kept: bands above and below it go, bands across
// its edges and rectangles past its sides are cut.
TEST(FormWindow, ShapeIsCutToTheWindow) {
  forms::Form form;
  form.Show();
  // A first shape is applied just to bring the window to its frameless outer size. Width and
  // height are read after that, so the runs below are laid out against the size they will be cut
  // to.
  const win32::RECT probe[] = {{0, 0, 1, 1}};
  win32::LookupWindow(form.hWnd())->ApplyShape(probe, true, true);
  auto* window = qtk::FormWindowFor(form.hWnd());
  const int w = window->width(), h = window->height();
  const win32::RECT runs[] = {
      {0, -3, 5, -1},                              // above
      {-2, -1, 3, 2},                              // across the top and the left side
      {1, 5, 4, 6},         {w - 2, 5, w + 3, 6},  // inside; across the right side
      {w + 1, 7, w + 4, 8},                        // right of the window
      {2, h - 1, 6, h + 2},                        // across the bottom
      {0, h + 5, 9, h + 6},                        // below
  };
  win32::LookupWindow(form.hWnd())->ApplyShape(runs, true, true);
  // For example, {-2, -1, 3, 2} loses two columns and one row and becomes 3 x 2 at (0, 0); {w - 2,
  // 5, w + 3, 6} keeps only its 2 columns inside.
  QRegion want;
  for (const QRect& r :
       {QRect(0, 0, 3, 2), QRect(1, 5, 3, 1), QRect(w - 2, 5, 2, 1), QRect(2, h - 1, 4, 1)})
    want += r;
  EXPECT_EQ(qtk::AppliedWindowShape(*window), want);
  const win32::RECT outside[] = {{0, -3, 5, -1}, {0, h + 5, 9, h + 6}};
  win32::LookupWindow(form.hWnd())->ApplyShape(outside, true, true);
  // A shape lying wholly outside leaves an empty region.
  EXPECT_TRUE(qtk::AppliedWindowShape(*window).isEmpty());
}

// Placement is the window manager's: a window that was given no position asks for
// none, so the desktop places it as it places new windows.
TEST(FormWindow, WindowGivenNoPositionAsksForNone) {
  forms::Form form;
  form.Show();
  // Qt sets WA_Moved once a window has been given a position, so its absence means that none was
  // asked for.
  EXPECT_FALSE(WindowOf(form)->testAttribute(Qt::WA_Moved));
  forms::Form shaped;
  const win32::RECT rect{5, 23, 9, 25};
  // Shaping comes before Show and changes the window's frame and size; none of that may count as a
  // move.
  win32::LookupWindow(shaped.hWnd())->ApplyShape({&rect, 1}, true, true);
  shaped.Show();
  EXPECT_FALSE(WindowOf(shaped)->testAttribute(Qt::WA_Moved));
  forms::Form placed;
  placed.Left(300);
  placed.Top(450);
  placed.Show();
  EXPECT_TRUE(WindowOf(placed)->testAttribute(Qt::WA_Moved));
}

// The one message pass of a command shows a window shown just before painted: it waits
// (a bounded time) until the window has been exposed and painted once.
TEST(DoEvents, ReturnsOnceAWindowShownJustBeforeHasPainted) {
  forms::Form form;
  form.Show();
  auto* window = qtk::FormWindowFor(form.hWnd());
  ASSERT_NE(window, nullptr);
  // Checked first, because the check after DoEvents would prove nothing if the window had already
  // painted.
  EXPECT_TRUE(window->awaitsFirstPaint());
  forms::DoEvents();
  EXPECT_FALSE(window->awaitsFirstPaint());
}

// Before the process ends, shaped windows leave the screen (the X server would otherwise
// repaint what lies under each of their rectangles after the process is gone); plain
// windows stay as they are.
TEST(BeforeEnd, TakesShapedWindowsOffTheScreen) {
  forms::Form plain, shaped;
  const win32::RECT rect{5, 23, 9, 25};
  win32::LookupWindow(shaped.hWnd())->ApplyShape({&rect, 1}, true, true);
  plain.Show();
  shaped.Show();
  // Called directly on the backend; the process goes on, so both forms can still be examined.
  forms::CurrentBackend()->BeforeEnd();
  EXPECT_FALSE(forms::IsTrue(shaped.Visible()));
  EXPECT_TRUE(forms::IsTrue(plain.Visible()));
}

TEST(DoEvents, RunsPendingEventsOnce) {
  int ran = 0;
  // A zero timer and a queued call reach the event loop by different ways. One DoEvents must serve
  // both, and a count of 2 also shows that neither ran twice.
  QTimer::singleShot(0, [&] { ++ran; });
  QMetaObject::invokeMethod(
      qApp, [&] { ++ran; }, Qt::QueuedConnection);
  forms::DoEvents();
  EXPECT_EQ(ran, 2);
}

}  // namespace
