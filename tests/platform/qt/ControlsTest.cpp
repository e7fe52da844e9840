// Controls on a real form: pixel geometry from twips, tab order and first focus,
// texts both ways, button clicks, picture boxes sized to their picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "tests/platform/qt/ToolkitEnvironment.h"

namespace {

using rgntest::WaitFor;
using rgntest::WidgetOf;
using rgntest::WindowOf;

// The main window's layout, with its tab indices.
class LayoutForm : public forms::Form {
 public:
  // The controls are declared in a different order from their tab order, so tests on this form can
  // tell the two apart.
  forms::Label Label1{*this};
  forms::TextBox Text1{*this};
  forms::CommandButton Command1{*this};
  forms::Label Label2{*this};
  forms::TextBox Text2{*this};
  forms::CommandButton Command2{*this};
  forms::CommandButton Command3{*this};
  forms::CommandButton Command4{*this};

  LayoutForm() {
    // Positions and sizes are in twips, 15 to a pixel in these tests: the client area is 333 by
    // 256 pixels.
    SetClientSize(4995, 3840);
    Label1.Move(120, 120, 2175, 255);
    Label1.Caption(u"プロジェクトファイル名");
    Text1.Move(240, 360, 4575, 270);
    Command1.Move(3840, 720, 975, 255);
    Command1.Caption(u"参照");
    Label2.Move(120, 1080, 1695, 255);
    Text2.Move(240, 1320, 4575, 270);
    Command2.Move(3840, 1680, 975, 255);
    Command3.Move(120, 2040, 4695, 495);
    Command3.Caption(u"作成開始");
    Command4.Move(120, 2640, 4695, 375);
    // Tab order Text1, Label1, Command1, Label2, Text2, Command2, Command3, Command4.
    Text1.TabIndex(0);
    Label1.TabIndex(1);
    Command1.TabIndex(2);
    Label2.TabIndex(3);
    Text2.TabIndex(4);
    Command2.TabIndex(5);
    Command3.TabIndex(6);
    // The index jumps from 6 to 10, yet the tab test expects Command4 directly after Command3.
    Command4.TabIndex(10);
  }
};

// Load alone must create the widgets; the form is never shown here. Each expected number is the
// twips value divided by 15, as for Label1: 120 / 15 = 8, 2175 / 15 = 145 and 255 / 15 = 17.
TEST(Controls, WidgetsHaveTheExactPixelGeometry) {
  LayoutForm form;
  form.Load();
  struct Case {
    const char* name;
    forms::Control* control;
    QRect pixels;
  } cases[] = {
      {"Label1", &form.Label1, {8, 8, 145, 17}},
      {"Text1", &form.Text1, {16, 24, 305, 18}},
      {"Command1", &form.Command1, {256, 48, 65, 17}},
      {"Label2", &form.Label2, {8, 72, 113, 17}},
      {"Command3", &form.Command3, {8, 136, 313, 33}},
      {"Command4", &form.Command4, {8, 176, 313, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops the test before a missing widget would be dereferenced.
    ASSERT_NE(WidgetOf(*c.control), nullptr);
    EXPECT_EQ(WidgetOf(*c.control)->geometry(), c.pixels);
  }
  EXPECT_EQ(qobject_cast<QLabel*>(WidgetOf(form.Label1))->text(),
            QString::fromUtf8("プロジェクトファイル名"));
  EXPECT_EQ(qobject_cast<QPushButton*>(WidgetOf(form.Command3))->text(),
            QString::fromUtf8("作成開始"));
}

TEST(Controls, MovingALoadedControlMovesItsWidget) {
  LayoutForm form;
  form.Load();
  // 3000 / 15 = 200 is the new top; left, width and height must stay as they were.
  form.Command4.Top(3000);
  EXPECT_EQ(WidgetOf(form.Command4)->geometry(), QRect(8, 200, 313, 25));
  // Hidden while the form is loaded but not yet shown, so Show must not bring the control back.
  form.Command4.Visible(forms::False);
  form.Show();
  EXPECT_FALSE(WidgetOf(form.Command4)->isVisible());
}

// Text1 has tab index 0 although Label1 is declared first, so the focus must follow the index and
// not the order of creation.
TEST(Controls, FirstControlInTabOrderHasTheFocusWhenShown) {
  LayoutForm form;
  form.Show();
  EXPECT_EQ(WindowOf(form)->focusWidget(), WidgetOf(form.Text1));
  EXPECT_EQ(form.ActiveControl(), &form.Text1);
}

TEST(Controls, TabMovesThroughFocusableControlsInTabIndexOrder) {
  LayoutForm form;
  form.Show();
  QWidget* window = WindowOf(form);
  window->activateWindow();
  // Without an active window focusWidget() would be null and the Tab keys would have no receiver.
  ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == window; }));
  // The focus starts on Text1, so the first Tab leads to Command1. Labels have tab indices but are
  // skipped, and the last Tab wraps from Command4 to Text1.
  const std::vector<forms::Control*> expected = {&form.Command1, &form.Text2,    &form.Command2,
                                                 &form.Command3, &form.Command4, &form.Text1};
  for (forms::Control* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form.ActiveControl(), next);
  }
}

TEST(Controls, TextBoxTextGoesBothWays) {
  LayoutForm form;
  // Set before Show, so the text has to reach the widget when the form appears; later changes are
  // checked in both directions.
  form.Text1.Text(u"C:\\前の.rgp");
  form.Show();
  auto* edit = qobject_cast<QLineEdit*>(WidgetOf(form.Text1));
  EXPECT_EQ(edit->text(), QString::fromUtf8("C:\\前の.rgp"));
  edit->clear();
  QTest::keyClicks(edit, "a b");
  EXPECT_EQ(form.Text1.Text(), u"a b");
  form.Text1.Text(u"");
  EXPECT_TRUE(edit->text().isEmpty());
  form.Text2.SetFocus();
  EXPECT_EQ(form.ActiveControl(), &form.Text2);
}

// A single-line field keeps only what stands before the first line break of text that
// is pasted or set: a path copied with its line end names the file, not "x.rgp\n".
TEST(Controls, TextBoxKeepsTheTextBeforeTheFirstLineBreak) {
  LayoutForm form;
  form.Show();
  auto* edit = qobject_cast<QLineEdit*>(WidgetOf(form.Text1));
  const struct {
    const char* name;
    const char* before;  // the field's text, cursor at `cursor` (-1: all selected)
    int cursor;
    const char* pasted;
    const char* after;
  } cases[] = {
      {"trailing LF", "", 0, "/tmp/x.rgp\n", "/tmp/x.rgp"},
      {"trailing CR LF", "", 0, "/tmp/x.rgp\r\n", "/tmp/x.rgp"},
      {"two lines", "", 0, "/tmp/a.rgp\n/tmp/b.rgp", "/tmp/a.rgp"},
      {"into the middle", "ab", 1, "X\r\nY", "aXb"},
      {"over a selection", "abc", -1, "d\ne", "d"},
      {"a break first inserts nothing", "ab", 2, "\nxy", "ab"},
      {"no break", "ab", 2, "cd", "abcd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left, so that each case starts from its own text.
    form.Text1.Text(u"");
    edit->setText(QString::fromUtf8(c.before));
    // Selecting everything makes the paste replace it: "abc" with "d\ne" pasted becomes "d". With
    // the cursor at 1 in "ab", "X\r\nY" gives "aXb", so the text after the cursor is kept and only
    // the pasted part is cut.
    if (c.cursor < 0) {
      edit->selectAll();
    } else {
      edit->setCursorPosition(c.cursor);
    }
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    edit->paste();
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.after));
    // The control and its widget must agree after each paste, not just the widget.
    EXPECT_EQ(form.Text1.Text(), edit->text().toStdU16String());
  }
  // Set by the program, or by a native field that let a break through.
  form.Text1.Text(u"p.rgp\r\nmore");
  EXPECT_EQ(form.Text1.Text(), u"p.rgp");
  EXPECT_EQ(edit->text(), QStringLiteral("p.rgp"));
  // Writes to the widget directly, past the control's own setter. The control must still report
  // the text cut at the break, and the field must show the same.
  edit->setText(QStringLiteral("q.rgp\nmore"));
  EXPECT_EQ(form.Text1.Text(), u"q.rgp");
  EXPECT_EQ(edit->text(), QStringLiteral("q.rgp"));
}

TEST(Controls, ButtonClickRunsTheClickEvent) {
  LayoutForm form;
  int clicks = 0;
  form.Command3.Click = [&] { ++clicks; };
  form.Show();
  QTest::mouseClick(WidgetOf(form.Command3), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  // PerformClick counts like a mouse click while the button is enabled.
  form.Command3.PerformClick();
  EXPECT_EQ(clicks, 2);
  // Once disabled, neither the mouse nor PerformClick may run the handler, so the count stays at
  // 2.
  form.Command3.Enabled(forms::False);
  QTest::mouseClick(WidgetOf(form.Command3), Qt::LeftButton);
  form.Command3.PerformClick();
  EXPECT_EQ(clicks, 2);
}

TEST(Controls, HourglassCoversTheControlsAndGivesTheirCursorsBack) {
  LayoutForm form;
  // Set before Show, so the wait cursor has to reach the child widgets as they first appear.
  form.MousePointer(forms::MousePointerKind::Hourglass);
  form.Show();
  EXPECT_EQ(WidgetOf(form.Text1)->cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(WidgetOf(form.Command3)->cursor().shape(), Qt::WaitCursor);
  form.MousePointer(forms::MousePointerKind::Default);
  // The text box must get its I-beam back rather than the arrow, so one common cursor for all
  // controls would not do.
  EXPECT_EQ(WidgetOf(form.Text1)->cursor().shape(), Qt::IBeamCursor);
  EXPECT_EQ(WidgetOf(form.Command3)->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(WindowOf(form)->cursor().shape(), Qt::ArrowCursor);
}

TEST(Controls, ControlMadeAfterLoadGetsItsWidgetAtShow) {
  forms::Form form;
  form.Load();
  // Made when Load has already run, so Show has to supply the missing widget. Declared after the
  // form, the label is also destroyed before it.
  forms::Label late(form);
  late.Caption(u"late");
  form.Show();
  ASSERT_NE(WidgetOf(late), nullptr);
  EXPECT_EQ(qobject_cast<QLabel*>(WidgetOf(late))->text(), "late");
}

TEST(PictureBoxWidget, SizesToThePictureAndShowsIt) {
  forms::Form form;
  forms::PictureBox box(form);
  box.Move(120, 360, 3855, 2415);
  box.ScaleMode(3);
  box.AutoSize(forms::True);
  box.BackColor(0x00FFFFFF);
  form.Show();
  // Without a picture the box keeps the size it was given: 3855 / 15 = 257 by 2415 / 15 = 161
  // pixels.
  EXPECT_EQ(WidgetOf(box)->geometry(), QRect(8, 24, 257, 161));
  box.Picture(forms::Picture(
      3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFFFFFFFF, 0xFF102030}));
  // The scale size is the inner area, so it equals the 3 by 2 picture and leaves out the border.
  EXPECT_FLOAT_EQ(box.ScaleWidth(), 3);
  EXPECT_FLOAT_EQ(box.ScaleHeight(), 2);
  // The border adds 2 pixels on each side, hence 4 to each dimension, while the top left corner
  // stays in place.
  EXPECT_EQ(WidgetOf(box)->geometry(), QRect(8, 24, 3 + 4, 2 + 4));
  const QImage shot = WidgetOf(box)->grab().toImage();
  // Picture pixel (0, 0) appears at (2, 2) in the shot, inside the border. So (4, 2) is the third
  // pixel of the first row, and (4, 3) the last one of the second.
  EXPECT_EQ(shot.pixelColor(2, 2), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(4, 2), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(4, 3), QColor(0x10, 0x20, 0x30));
  // Point counts from the picture's corner, without the border, and returns red in the low byte:
  // the pixel 0xFF102030 reads as 0x302010.
  EXPECT_EQ(box.Point(2, 1), 0x302010);
}

}  // namespace
