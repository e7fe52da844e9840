// The default message box as a person meets it: over the window that asked, long file
// names wrapped inside it, Enter and Escape answering it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/forms/Form.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtWindows.h"
#include "platform/win32/MessageBoxUi.h"
#include "tests/support/GuiToolkit.h"

namespace {

class QtMessageBoxTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rgntest::EnsureToolkit(); }
  ~QtMessageBoxTest() override {
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a box was left open";
  }

  // Shows a box owned by `owner` with `text`, runs `act` on it once it is on screen
  // and returns what the box returned.
  win32::INT Show(win32::HWND owner, const std::u16string& text,
                  const std::function<void(QMessageBox&)>& act) {
    bool acted = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (acted || !box || !box->isVisible()) return;
      acted = true;
      act(*box);
    });
    poll.start(10);
    const win32::INT answer = ui.show(owner, text, u"変形フォーム作成", win32::MB_ICONERROR);
    EXPECT_TRUE(acted) << "the box never showed";
    return answer;
  }

  qtk::QtMessageBox ui;
};

// The frame rectangle of a window, on the screen.
QRect Frame(const QWidget& w) { return w.frameGeometry(); }

TEST_F(QtMessageBoxTest, SitsCentredOverTheWindowThatAsked) {
  forms::Form owner;
  owner.Show();
  QWidget* window = qtk::WidgetFor(owner.hWnd());
  ASSERT_NE(window, nullptr);
  // Off the screen's centre, so that a box centred on the screen would show.
  window->move(window->screen()->availableGeometry().topLeft() + QPoint(10, 10));
  QRect box, over;
  Show(owner.hWnd(), u"作成を終了しました", [&](QMessageBox& b) {
    box = Frame(b);
    over = Frame(*window);
    b.button(QMessageBox::Ok)->click();
  });
  // Within a few pixels: a window manager's frames may differ a little.
  EXPECT_LE(std::abs(box.center().x() - over.center().x()), 4)
      << "box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height()
      << " over " << over.x() << "," << over.y() << " " << over.width() << "x" << over.height();
  EXPECT_LE(std::abs(box.center().y() - over.center().y()), 4);
}

// A file name far wider than the box wraps inside it, on a screen of any width: every
// character is drawn within the box and the box stays on the screen.
TEST_F(QtMessageBoxTest, LongFileNameWrapsInsideTheBox) {
  const std::u16string name =
      u"/tmp/" + std::u16string(180, u'x') + u"/" + std::u16string(120, u'y') + u".bmp";
  const std::u16string text = u"ビットマップ「" + name + u"」が見つかりません。";
  QRect box, shown, screen;
  int wanted = 0;
  QString kept;
  Show(0, text, [&](QMessageBox& b) {
    QWidget* t = b.findChild<QWidget*>(QStringLiteral("rgn_msgbox_text"));
    ASSERT_NE(t, nullptr);
    box = b.geometry();
    shown = QRect(t->mapTo(&b, QPoint(0, 0)), t->size());
    wanted = t->heightForWidth(t->width());
    screen = b.screen()->availableGeometry();
    kept = b.text();
    b.button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(kept, QString::fromStdU16String(text)) << "the box's text is the message";
  EXPECT_TRUE(screen.contains(box))
      << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " screen "
      << screen.width() << "x" << screen.height();
  EXPECT_TRUE(QRect(QPoint(0, 0), box.size()).contains(shown));
  EXPECT_GE(shown.height(), wanted) << "every wrapped line has its place";
  EXPECT_GE(wanted, 4 * QFontMetrics(QApplication::font()).height()) << "the name wraps";
}

// Enter and Space press the focused OK, Escape answers as OK does.
struct KeyCase {
  const char* name;
  Qt::Key key;
};

class MessageBoxKeys : public QtMessageBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MessageBoxKeys, AnswerTheBox) {
  bool closed = false;
  const win32::INT answer = Show(0, u"作成を終了しました", [&](QMessageBox& b) {
    (void)QTest::qWaitForWindowActive(&b, 1000);
    // To the focused button, as the keyboard delivers it.
    QWidget* focused = b.focusWidget() ? b.focusWidget() : &b;
    QTest::keyClick(focused, GetParam().key);
    closed = !b.isVisible();
    if (!closed) b.button(QMessageBox::Ok)->click();
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(answer, win32::IDOK);
}

INSTANTIATE_TEST_SUITE_P(Keys, MessageBoxKeys,
                         ::testing::Values(KeyCase{"Enter", Qt::Key_Return},
                                           KeyCase{"KeypadEnter", Qt::Key_Enter},
                                           KeyCase{"Space", Qt::Key_Space},
                                           KeyCase{"Escape", Qt::Key_Escape}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
