// Message boxes: through the scripted backend (what the program asks for) and through
// the default Qt backend (what a person sees).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtWindows.h"
#include "tests/platform/qt/ToolkitEnvironment.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

// Checks message boxes from both ends: a scripted backend records what MsgBox asks for, and the Qt
// backend is made to show real boxes that a timer inspects and answers. The timer has to be armed
// before the box is shown, because show() returns only after the box is answered. What the timer
// saw is copied into a local struct and checked after that return.
TEST(MessageBox, ScriptedBackendSeesTheActiveFormAsOwner) {
  rgntest::ScriptedMessageBox boxes;
  forms::Form form;
  form.Show();
  QWidget* window = rgntest::WindowOf(form);
  window->activateWindow();
  // Activation comes from the window system some time after the request. Without the wait the box
  // could be asked for while no form is active.
  ASSERT_TRUE(rgntest::WaitFor([&] { return QApplication::activeWindow() == window; }));
  forms::MsgBox(u"入力事項に足りない場所が存在します", forms::MsgBoxStyle::Critical,
                u"変形フォーム作成");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].owner, form.hWnd());
  EXPECT_EQ(boxes.boxes()[0].style, 0x10u);
  EXPECT_EQ(boxes.boxes()[0].text, u"入力事項に足りない場所が存在します");
}

// One style value and the icon it must give; `name` becomes the suffix of the test's name.
struct IconCase {
  const char* name;
  unsigned style;
  QMessageBox::Icon icon;
};

class QtMessageBoxIcons : public testing::TestWithParam<IconCase> {};

TEST_P(QtMessageBoxIcons, ShowsModalBoxWithIconCaptionTextAndOnlyOk) {
  forms::Form owner;
  owner.Show();
  struct Seen {
    bool found = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool modal = false;
    QWidget* parent = nullptr;
  } seen;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    // Copied while the box is open, since the checks run after show() has returned and the box
    // need not exist by then.
    seen = {true,
            box->windowTitle(),
            box->text(),
            box->icon(),
            static_cast<int>(box->buttons().size()),
            box->isModal() || box->windowModality() != Qt::NonModal,
            box->parentWidget()};
    // Ends the modal loop, so that show() returns with the answer for OK, 1.
    box->button(QMessageBox::Ok)->click();
  });
  qtk::QtMessageBox ui;
  const auto answer =
      ui.show(owner.hWnd(), u"作成を終了しました", u"変形フォーム作成", GetParam().style);
  EXPECT_EQ(answer, 1);
  // Stops here if no message box was open when the timer fired; the other fields would hold only
  // their defaults.
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.title, QString::fromUtf8("変形フォーム作成"));
  EXPECT_EQ(seen.text, QString::fromUtf8("作成を終了しました"));
  EXPECT_EQ(seen.icon, GetParam().icon);
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_TRUE(seen.modal);
  EXPECT_EQ(seen.parent, qtk::WidgetFor(owner.hWnd()));
}

INSTANTIATE_TEST_SUITE_P(Styles, QtMessageBoxIcons,
                         testing::Values(IconCase{"error", 0x10, QMessageBox::Critical},
                                         IconCase{"question", 0x20, QMessageBox::Question},
                                         IconCase{"warning", 0x30, QMessageBox::Warning},
                                         IconCase{"information", 0x40, QMessageBox::Information},
                                         IconCase{"none", 0x00, QMessageBox::NoIcon}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
