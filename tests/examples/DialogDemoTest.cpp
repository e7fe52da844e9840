// The dialog demo with scripted dialogs: what it prints (eight lines per dialog, as
// scripts read them), what its window shows (the colour also as #RRGGBB, the chosen
// file after Action 1 and 2), the CancelError check box, the Action field's numbers
// and errors, and its buttons from the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <sstream>
#include <string>
#include <vector>

#include "examples/dialogdemo/DemoForm.h"
#include "examples/dialogdemo/DemoReport.h"
#include "platform/win32/CodePage.h"
#include "tests/dialogs/ScriptedCommonDialogs.h"
#include "tests/platform/qt/ToolkitEnvironment.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

using rgntest::ScriptedFileDialog;
using testing_dialogs::ScriptedColorDialog;
using testing_dialogs::ScriptedPrintDialog;

std::string Utf8(const std::u16string& s) { return QString::fromStdU16String(s).toStdString(); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class DialogDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win32::SetAnsiCodePage(65001);  // stdout in UTF-8, as on a Linux desktop
    form.Show();
  }
  // Presses `button` and returns what the demo printed meanwhile.
  std::vector<std::string> Press(forms::CommandButton& button) {
    testing::internal::CaptureStdout();
    button.PerformClick();
    return Lines(testing::internal::GetCapturedStdout());
  }
  std::vector<std::string> RunAction(const std::u16string& text) {
    form.ActionText.Text(text);
    return Press(form.ActionButton);
  }
  std::vector<std::string> Shown() { return Lines(Utf8(form.Report.Caption())); }

  rgntest::ScriptedMessageBox boxes;  // first: the scripted dialogs keep its slot
  ScriptedFileDialog files;
  ScriptedColorDialog colors;
  ScriptedPrintDialog printer;
  win32::ScopedUi filesUi = files.Install();
  win32::ScopedUi colorsUi = colors.Install();
  win32::ScopedUi printerUi = printer.Install();
  demo::DemoForm form;
};

TEST_F(DialogDemoTest, ColourIsPrintedAsStoredAndShownAlsoAsRrggbb) {
  colors.Confirm(0x00336699);  // red 0x99, green 0x66, blue 0x33
  const std::vector<std::string> out = Press(form.ColorButton);
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0], "ShowColor: Action=0");
  EXPECT_EQ(out[1], "CancelButton=0");
  EXPECT_EQ(out[3], "Color=0x336699");
  EXPECT_EQ(out[7], "Copies=0");
  const std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[0], out[0]);
  EXPECT_EQ(shown[3], "Color=0x336699 #996633");
  EXPECT_EQ(form.ColorSwatch.BackColor(), 0x00336699u);
}

TEST_F(DialogDemoTest, FileDialogsByActionShowTheChosenFile) {
  struct Case {
    const char16_t* action;
    std::u16string path;
    const char* printedFirst;
  } cases[] = {
      {u"1", u"/home/利用者/絵/mascot.bmp", "Action: Action=1"},
      {u"2", u"/tmp/out.rgp", "Action: Action=2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printedFirst);
    files.Confirm({c.path});
    const std::vector<std::string> out = RunAction(c.action);
    ASSERT_EQ(out.size(), 8u) << "stdout keeps eight lines per dialog";
    EXPECT_EQ(out[0], c.printedFirst);
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[8], "FileName=" + Utf8(c.path));
    EXPECT_EQ(shown[9], "FileTitle=" + Utf8(c.path.substr(c.path.rfind(u'/') + 1)));
  }
  ASSERT_EQ(files.shown.size(), 2u);
  EXPECT_EQ(files.shown[0].request.kind, win32::FileDialogKind::Open);
  EXPECT_EQ(files.shown[1].request.kind, win32::FileDialogKind::Save);

  // Other dialogs leave Action at 2, but their report names no file.
  colors.Confirm(0);
  Press(form.ColorButton);
  EXPECT_EQ(Shown().size(), 8u);
}

TEST_F(DialogDemoTest, CancelErrorFollowsTheCheckBox) {
  // Unchecked: a cancelled print dialog reports nothing (and the print button no longer
  // turns CancelError on by itself).
  printer.Cancel();
  std::vector<std::string> out = Press(form.PrintButton);
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0], "ShowPrinter: Action=5");
  EXPECT_EQ(out[1], "CancelButton=0");
  EXPECT_EQ(form.Dialog().CancelError(), 0);

  form.CancelErrorCheck.Value(forms::CheckBoxValue::Checked);
  printer.Cancel();
  out = Press(form.PrintButton);
  EXPECT_EQ(out[1], "CancelButton=-1");
  EXPECT_EQ(form.Dialog().CancelError(), -1);

  // Off again: the object's CancelError follows, CancelButton stays as the Part says.
  form.CancelErrorCheck.Value(forms::CheckBoxValue::Unchecked);
  files.Cancel();
  RunAction(u"1");
  EXPECT_EQ(form.Dialog().CancelError(), 0);
}

TEST_F(DialogDemoTest, ActionNumbersOutsideTheDialogsShowNothing) {
  for (const char16_t* text : {u"-1", u"0", u"7", u"-32768", u"32767"}) {
    SCOPED_TRACE(Utf8(text));
    const std::vector<std::string> out = RunAction(text);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[0], "Action: Action=" + Utf8(text));
    EXPECT_EQ(form.Dialog().Action(), std::stoi(Utf8(text)));
  }
  EXPECT_TRUE(files.shown.empty());
  EXPECT_TRUE(colors.shown.empty());
  EXPECT_TRUE(printer.shown.empty());
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(DialogDemoTest, ActionFieldErrorsAreTheToolkitsRunTimeErrors) {
  struct Case {
    const char16_t* text;
    const char* printed;
    const char16_t* message;
  } cases[] = {
      {u"32768", "Action: Error=6", u"オーバーフローしました。"},
      {u"-32769", "Action: Error=6", u"オーバーフローしました。"},
      {u"99999999999999999999", "Action: Error=6", u"オーバーフローしました。"},
      {u"abc", "Action: Error=13", u"型が一致しません。"},
      {u"", "Action: Error=13", u"型が一致しません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    boxes.clear();
    const std::vector<std::string> out = RunAction(c.text);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], c.printed);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.message);
    EXPECT_EQ(boxes.boxes()[0].caption, u"ダイアログ デモ");
  }
  EXPECT_EQ(form.Dialog().Action(), 0) << "a failed conversion stores nothing";
}

TEST_F(DialogDemoTest, EnterOnAFocusedButtonPressesIt) {
  QWidget* window = rgntest::WindowOf(form);
  window->activateWindow();
  ASSERT_TRUE(rgntest::WaitFor([&] { return QApplication::activeWindow() == window; }));
  form.ActionText.Text(u"3");
  form.ActionText.SetFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(form.ActiveControl(), &form.ActionButton);
  colors.Confirm(0x000080);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(colors.shown.size(), 1u);
  EXPECT_EQ(form.Dialog().Action(), 3);

  // The check box sits in the tab order between the help buttons and the field; Space
  // toggles it.
  form.ActionText.SetFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(form.ActiveControl(), &form.CancelErrorCheck);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(form.CancelErrorCheck.IsChecked());
}

TEST(DemoReport, TitleAndColourTexts) {
  EXPECT_EQ(demo::TitleOf(u"/a/b/c.bmp"), u"c.bmp");
  EXPECT_EQ(demo::TitleOf(u"c.bmp"), u"c.bmp");
  EXPECT_EQ(demo::TitleOf(std::u16string(u"/a\0b.bmp\0c.bmp", 14)), u"") << "a multiple selection";
  EXPECT_EQ(demo::ColorRefText(-1), u"0xFFFFFF");
  EXPECT_EQ(demo::HtmlColorText(0x0000FF), u"#FF0000");
  EXPECT_EQ(demo::HtmlColorText(0xFF0000), u"#0000FF");
}

}  // namespace
