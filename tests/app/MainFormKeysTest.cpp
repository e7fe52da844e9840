// The main window from the keyboard alone: Tab to a button and Enter presses it, as
// Space does.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "platform/qt/QtWindows.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

class MainFormKeysTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { apptest::EnsureToolkit(); }
  void SetUp() override {
    form.Show();
    QWidget* window = qtk::WidgetFor(form.hWnd());
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    QApplication::processEvents();
  }
  // Tabs from Text1 until `target` has the focus.
  void TabTo(const forms::Control& target) {
    form.Text1.SetFocus();
    for (int i = 0; i < 8 && form.ActiveControl() != &target; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QApplication::processEvents();
    }
    ASSERT_EQ(form.ActiveControl(), &target);
  }
  app::MainForm form;
  rgntest::ScriptedMessageBox boxes;
};

// With both fields empty, each command answers with the missing-input message: one
// message per key press shows the button was pressed exactly once.
TEST_F(MainFormKeysTest, EnterAndSpacePressTheFocusedCommand) {
  struct Case {
    const char* name;
    const forms::CommandButton* button;
    Qt::Key key;
  } cases[] = {
      {"Enter on 作成開始", &form.Command3, Qt::Key_Return},
      {"keypad Enter on 作成開始", &form.Command3, Qt::Key_Enter},
      {"Space on 作成開始", &form.Command3, Qt::Key_Space},
      {"Enter on テスト表示", &form.Command4, Qt::Key_Return},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    TabTo(*c.button);
    QTest::keyClick(QApplication::focusWidget(), c.key,
                    c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, u"入力事項に足りない場所が存在します");
    EXPECT_EQ(form.MousePointer(), forms::MousePointerKind::Default);
  }
}

TEST_F(MainFormKeysTest, EnterInAPathFieldStartsNothing) {
  form.Text1.SetFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
