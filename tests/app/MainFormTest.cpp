// The main window as the user first sees it: its settings, every control's place,
// size and caption, the keyboard order, and the end of the process on close.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "app/MainForm.h"
#include "app/Messages.h"
#include "platform/forms/App.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Label.h"
#include "platform/qt/QtWindows.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/HandleCounts.h"

namespace {

std::u16string CaptionOf(const forms::Control& control) {
  if (auto* label = dynamic_cast<const forms::Label*>(&control)) return label->Caption();
  if (auto* button = dynamic_cast<const forms::CommandButton*>(&control)) return button->Caption();
  if (auto* box = dynamic_cast<const forms::TextBox*>(&control)) return box->Text();
  return u"?";
}

class MainFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { apptest::EnsureToolkit(); }
  rgntest::LeakGuard leaks;  // made before the form, checked after it is gone
  app::MainForm form;
};

TEST_F(MainFormTest, WindowSettings) {
  EXPECT_EQ(form.Caption(), u"変形フォーム作成");
  EXPECT_EQ(form.BorderStyle(), forms::BorderStyleKind::Sizable);
  EXPECT_TRUE(forms::IsTrue(form.ControlBox()));
  EXPECT_TRUE(forms::IsTrue(form.MinButton()));
  EXPECT_FALSE(forms::IsTrue(form.MaxButton()));
  EXPECT_EQ(form.StartUpPosition(), forms::StartUpPositionKind::WindowsDefault);
  EXPECT_EQ(form.ScaleWidth(), 4995);
  EXPECT_EQ(form.ScaleHeight(), 3840);
  form.Show();
  EXPECT_EQ(form.ClientPixelWidth(), 333);
  EXPECT_EQ(form.ClientPixelHeight(), 256);
  QWidget* window = qtk::WidgetFor(form.hWnd());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("変形フォーム作成"));
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  // The captions are drawn with a font that has the Japanese glyphs, not a fallback.
  const QFontInfo font(window->font());
  EXPECT_TRUE(font.family().startsWith(QStringLiteral("IPA"))) << font.family().toStdString();
  EXPECT_TRUE(QFontMetrics(window->font()).inFontUcs4(U'変'));
  // Every label's caption fits on its one line.
  const QFontMetrics metrics(window->font());
  for (const forms::Label* label :
       {&form.Label1, &form.Label2, &form.Label3, &form.Label4, &form.Label5}) {
    EXPECT_LE(metrics.horizontalAdvance(QString::fromStdU16String(label->Caption())),
              label->PixelWidth())
        << apptest::Utf8(label->Caption()) << " does not fit on one line";
  }
}

// Every control at its design place, in twips and in pixels at 96 dpi, with its text;
// the credit labels' right edges line up.
TEST_F(MainFormTest, LayoutTable) {
  ASSERT_EQ(forms::TwipsPerPixelX(), 15);
  struct Row {
    const char* name;
    const forms::Control& control;
    int left, top, width, height;  // pixels
    std::u16string caption;        // empty: text box, or the credit label's own text
  };
  const Row rows[] = {
      {"Label1", form.Label1, 8, 8, 145, 17, u"プロジェクトファイル名"},
      {"Text1", form.Text1, 16, 24, 305, 18, u""},
      {"Command1", form.Command1, 256, 48, 65, 17, u"参照"},
      {"Label2", form.Label2, 8, 72, 113, 17, u"元となるビットマップ"},
      {"Text2", form.Text2, 16, 88, 305, 18, u""},
      {"Command2", form.Command2, 256, 112, 65, 17, u"参照"},
      {"Command3", form.Command3, 8, 136, 313, 33, u"作成開始"},
      {"Command4", form.Command4, 8, 176, 313, 25, u"テスト表示"},
      {"Label3", form.Label3, 8, 208, 313, 17, u""},
      {"Label4", form.Label4, 168, 224, 153, 17, u""},
      {"Label5", form.Label5, 224, 240, 97, 17, u""},
  };
  form.Show();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.control.Left(), row.left * 15);
    EXPECT_EQ(row.control.Top(), row.top * 15);
    EXPECT_EQ(row.control.Width(), row.width * 15);
    EXPECT_EQ(row.control.Height(), row.height * 15);
    EXPECT_EQ(row.control.PixelLeft(), row.left);
    EXPECT_EQ(row.control.PixelTop(), row.top);
    EXPECT_EQ(row.control.PixelWidth(), row.width);
    EXPECT_EQ(row.control.PixelHeight(), row.height);
    EXPECT_TRUE(forms::IsTrue(row.control.Visible()));
    if (std::string(row.name).starts_with("Label") && row.caption.empty()) {
      EXPECT_FALSE(CaptionOf(row.control).empty()) << "credit line without text";
      EXPECT_EQ(row.left + row.width, 321);
    } else {
      EXPECT_EQ(CaptionOf(row.control), row.caption);
    }
  }
}

// The native widgets sit where the form says, and stay there when the window is
// resized: the window has no resize handler.
TEST_F(MainFormTest, NativeWidgetsKeepTheirPlacesOnResize) {
  form.Show();
  QWidget* window = qtk::WidgetFor(form.hWnd());
  ASSERT_NE(window, nullptr);
  auto geometries = [&] {
    std::vector<QRect> out;
    // The controls' widgets, relative to the client area they sit on.
    for (QWidget* child : window->findChildren<QWidget*>()) {
      if (child->isVisible() && child->focusProxy() == nullptr &&
          (child->inherits("QLabel") || child->inherits("QLineEdit") ||
           child->inherits("QPushButton"))) {
        out.push_back(child->geometry());
      }
    }
    return out;
  };
  const std::vector<QRect> before = geometries();
  EXPECT_NE(std::find(before.begin(), before.end(), QRect(8, 136, 313, 33)), before.end())
      << "作成開始 is not at (8, 136) 313 × 33";
  EXPECT_NE(std::find(before.begin(), before.end(), QRect(16, 24, 305, 18)), before.end())
      << "Text1 is not at (16, 24) 305 × 18";
  window->resize(500, 400);
  QApplication::processEvents();
  EXPECT_EQ(geometries(), before);
  EXPECT_EQ(form.Text1.PixelLeft(), 16);
}

// Labels take no focus: Tab walks Text1, Command1, Text2, Command2, Command3, Command4
// and comes back to Text1; Text1 has the focus when the window opens.
TEST_F(MainFormTest, TabOrder) {
  EXPECT_EQ(form.Text1.TabIndex(), 0);
  EXPECT_EQ(form.Command4.TabIndex(), 10);
  form.Show();
  QWidget* window = qtk::WidgetFor(form.hWnd());
  ASSERT_NE(window, nullptr);
  window->activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(form.ActiveControl(), &form.Text1);
  const forms::Control* expected[] = {&form.Command1, &form.Text2,    &form.Command2,
                                      &form.Command3, &form.Command4, &form.Text1};
  for (const forms::Control* next : expected) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(form.ActiveControl(), next)
        << "after Tab from " << focused->metaObject()->className();
  }
}

TEST_F(MainFormTest, FieldsStartEmpty) {
  EXPECT_TRUE(form.Text1.Text().empty());
  EXPECT_TRUE(form.Text2.Text().empty());
  EXPECT_EQ(form.MousePointer(), forms::MousePointerKind::Default);
  EXPECT_EQ(form.LoadedProgressWindow(), nullptr);
  EXPECT_EQ(form.PixelsInUse(), 0);
  EXPECT_EQ(form.RunsInUse(), 0);
}

// The tables have their fixed size from the start, zero-filled, and take no memory
// until a scan writes them.
TEST_F(MainFormTest, TablesAreMadeWithTheWindow) {
  const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
  for (const auto bytes : {std::as_bytes(form.PixelTable()), std::as_bytes(form.RunTable())}) {
    std::vector<unsigned char> in((bytes.size() + page - 1) / page);
    ASSERT_EQ(::mincore(const_cast<std::byte*>(bytes.data()), bytes.size(), in.data()), 0);
    EXPECT_EQ(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }), 0)
        << "table pages were touched before any scan";
  }
  ASSERT_EQ(form.PixelTable().size(), 1'000'001u);
  ASSERT_EQ(form.RunTable().size(), 1'000'001u);
  EXPECT_EQ(form.PixelTable()[0].X, 0);
  EXPECT_EQ(form.PixelTable()[1'000'000].Y, 0);
  EXPECT_EQ(form.RunTable()[1'000'000].Width, 0);
}

// Closing the main window, however it is asked, ends the process at once.
TEST(MainFormDeathTest, CloseEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        apptest::EnsureToolkit();
        app::MainForm form;
        form.Show();
        qtk::WidgetFor(form.hWnd())->close();
        std::exit(3);  // not reached when the close ended the process
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
