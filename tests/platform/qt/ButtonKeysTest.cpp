// The keyboard on buttons and check boxes: Enter presses a focused button as Space does,
// chords and a held key do not add clicks; a check box follows the user's clicks and
// the program's values.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTest>

#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "tests/platform/qt/ToolkitEnvironment.h"

namespace {

using rgntest::WaitFor;
using rgntest::WidgetOf;
using rgntest::WindowOf;

// A form with a text box, a button and a check box whose Click handlers only count, so a test can
// tell one click from two.
class KeysForm : public forms::Form {
 public:
  forms::TextBox Text1{*this};
  forms::CommandButton Command1{*this};
  forms::CheckBox Check1{*this};
  int clicks = 0;
  int checkClicks = 0;

  KeysForm() {
    SetClientSize(4995, 3840);
    Text1.Move(240, 360, 4575, 270);
    Command1.Move(120, 2040, 4695, 495);
    Command1.Caption(u"作成開始");
    Check1.Move(120, 2640, 2000, 300);
    Check1.Caption(u"CancelError");
    // The button comes right after the text box in tab order; FocusButton depends on this.
    Text1.TabIndex(0);
    Command1.TabIndex(1);
    Check1.TabIndex(2);
    Command1.Click = [this] { ++clicks; };
    Check1.Click = [this] { ++checkClicks; };
  }
};

class ButtonKeys : public ::testing::Test {
 protected:
  // Keys are sent to QApplication::focusWidget(), which is null while no window of the program is
  // active, so each test waits for activation first.
  void SetUp() override {
    form.Show();
    QWidget* window = WindowOf(form);
    window->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == window; }));
  }
  // Focuses the button with Tab from the text box, as a person would.
  QWidget* FocusButton() {
    form.Text1.SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(form.ActiveControl(), &form.Command1);
    return WidgetOf(form.Command1);
  }
  KeysForm form;
};

TEST_F(ButtonKeys, EnterAndSpacePressTheFocusedButtonOnce) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int clicks;
  } cases[] = {
      {"Return", Qt::Key_Return, Qt::NoModifier, 1},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
      {"Space", Qt::Key_Space, Qt::NoModifier, 1},
      {"ctrl+Return is a chord, not a press", Qt::Key_Return, Qt::ControlModifier, 0},
      {"alt+Return is a chord, not a press", Qt::Key_Return, Qt::AltModifier, 0},
      {"a letter does nothing", Qt::Key_A, Qt::NoModifier, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter starts afresh for each case, and FocusButton goes back through the text box, so
    // no case depends on the one before.
    form.clicks = 0;
    QTest::keyClick(FocusButton(), c.key, c.modifiers);
    EXPECT_EQ(form.clicks, c.clicks);
  }
}

TEST_F(ButtonKeys, HeldEnterPressesOnceAndDisabledButtonsNever) {
  QWidget* button = FocusButton();
  // The last argument is the auto-repeat flag: one real press followed by two repeats, with no
  // release between them, is what a held key sends. Only the first may count.
  QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString("\r"), false);
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString("\r"), true);
  QApplication::sendEvent(button, &first);
  QApplication::sendEvent(button, &repeat);
  QApplication::sendEvent(button, &repeat);
  EXPECT_EQ(form.clicks, 1);

  form.Command1.Enabled(forms::False);
  // Sent straight to the widget, so the event does not depend on where the focus went when the
  // button was disabled. The count must stay at the 1 from the held key.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString("\r"));
  QApplication::sendEvent(button, &press);
  EXPECT_EQ(form.clicks, 1);
}

TEST_F(ButtonKeys, EnterInATextBoxPressesNoButton) {
  form.Text1.SetFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(form.clicks, 0);
}

TEST_F(ButtonKeys, CheckBoxFollowsTheUserAndTheProgram) {
  auto* box = qobject_cast<QCheckBox*>(WidgetOf(form.Check1));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QString("CancelError"));
  EXPECT_FALSE(box->isChecked());

  // The mouse checks the box and Space then unchecks it; each is a user action and adds one click,
  // giving 1 and then 2.
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_TRUE(form.Check1.IsChecked());
  EXPECT_EQ(form.checkClicks, 1);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(form.Check1.Value(), forms::CheckBoxValue::Unchecked);
  EXPECT_EQ(form.checkClicks, 2);

  // The program's value shows on the widget without a click event.
  form.Check1.Value(forms::CheckBoxValue::Checked);
  // The count is still 2, so a value set in code reaches the widget without being taken for a
  // click.
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(form.checkClicks, 2);
}

// Caption and value are set before the form is shown, and the widget must carry both afterwards.
TEST(CheckBoxBeforeLoad, KeepsItsValueForTheWidget) {
  forms::Form form;
  forms::CheckBox check(form);
  check.Caption(u"CancelError");
  check.Value(forms::CheckBoxValue::Checked);
  form.Show();
  auto* box = qobject_cast<QCheckBox*>(WidgetOf(check));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(box->text(), QString("CancelError"));
}

}  // namespace
