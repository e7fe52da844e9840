// The help engines on this desktop, called through the dialog object as a program does:
// without a desktop viewer the page opens in the program's own help window; with one,
// the viewer gets the absolute file as its one argument, and the window opens only
// when the viewer fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "dialogs/cCommonDlg.h"
#include "platform/forms/Form.h"
#include "platform/qt/QtHelp.h"
#include "platform/win32/Help.h"
#include "platform/win32/UiBackend.h"
#include "tests/support/GuiToolkit.h"

namespace {

namespace fs = std::filesystem;

// Matches on object name and visibility, so a help window that has been closed but not yet deleted
// counts as absent. The result is null when none is showing, which the tests use as the sign that
// no help window opened.
QWidget* HelpWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QStringLiteral("rgn_help_window") && w->isVisible()) return w;
  }
  return nullptr;
}

// PATH, the current folder and the UI backend belong to the whole process, so the fixture keeps a
// copy of each and puts it back in TearDown; otherwise one test's settings would leak into the
// next.
class QtHelpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rgntest::EnsureToolkit(); }
  void SetUp() override {
    // Copied before InstallHelpUi runs, so that TearDown can restore the backend as it was.
    saved_ = win32::CurrentUi();
    qtk::InstallHelpUi();
    // The process id keeps test processes running at the same time apart. Tests within one process
    // share the path, which is why TearDown removes the folder.
    root_ = fs::temp_directory_path() / ("qthelp-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "bin");
    const char* path = std::getenv("PATH");
    // Held as a string because the pointer from getenv may not survive the setenv below. An unset
    // PATH is kept as empty.
    savedPath_ = path ? path : "";
    // A PATH without any desktop viewer: only our own folder.
    ::setenv("PATH", (root_ / "bin").c_str(), 1);
    // The 200 paragraphs before the anchor push it far below the first screen, so reaching it must
    // move the scroll bar; the same filler after it leaves room to scroll that far.
    std::string filler;
    for (int i = 0; i < 200; ++i) filler += "<p>行 " + std::to_string(i) + "</p>\n";
    std::ofstream(root_ / "help.html")
        << "<html><head><title>ヘルプの目次</title></head><body>"
        << "<p><a href=\"second.html\">二ページ目へ</a></p>" << filler
        << "<h2><a name=\"42\">項目 42</a></h2><p>探す言葉</p>" << filler << "</body></html>";
    std::ofstream(root_ / "second.html")
        << "<html><head><title>二ページ目</title></head><body><p>二ページ目です</p></body></html>";
    owner.Show();
    dlg.Form(&owner);
  }
  void TearDown() override {
    if (QWidget* w = HelpWindow()) w->close();
    // Runs pending deleteLater calls now, so no widget awaiting deletion reaches the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ::setenv("PATH", savedPath_.c_str(), 1);
    // Leaves the temporary folder before it is deleted, since a test may have made it the current
    // one.
    fs::current_path(savedCwd_);
    win32::CurrentUi() = saved_;
    fs::remove_all(root_);
  }
  // A desktop launcher that notes its arguments and ends with `code`.
  void FakeLauncher(int code) {
    const fs::path script = root_ / "bin" / "xdg-open";
    // The script writes the argument count and the first argument on separate lines, so a single
    // file argument gives "1", then its path. The temporary stream closes at the end of this
    // statement, so the script is complete before it can be run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '"
                          << (root_ / "args").string() << "'\nexit " << code << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  // Gives an empty string while the file is absent or still unwritten, so callers can poll it.
  std::string Args() {
    std::ifstream in(root_ / "args");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::u16string File(const char* name) { return (root_ / name).u16string(); }

  forms::Form owner;
  cCommonDlg dlg;
  fs::path root_;

 private:
  win32::UiBackend saved_;
  std::string savedPath_;
  fs::path savedCwd_ = fs::current_path();
};

TEST_F(QtHelpTest, WithoutAViewerThePageOpensInTheHelpWindowAtItsContext) {
  dlg.HelpFile(File("help.html"));
  dlg.HelpCommand(static_cast<std::int32_t>(win32::HELP_CONTEXT));
  dlg.HelpContext(42);
  dlg.ShowHelp();
  QWidget* window = HelpWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("ヘルプの目次"));
  auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
  ASSERT_NE(browser, nullptr);
  EXPECT_GT(browser->verticalScrollBar()->value(), 0) << "scrolled to the anchor of context 42";

  // A link inside the page, followed with the keyboard: the window shows that page.
  browser->verticalScrollBar()->setValue(0);
  browser->setFocus();
  // Tab moves to the first link on the page, and Return then follows it.
  QTest::keyClick(browser, Qt::Key_Tab);
  QTest::keyClick(browser, Qt::Key_Return);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return window->windowTitle() == QStringLiteral("二ページ目"); }, 2000))
      << window->windowTitle().toStdString();
  EXPECT_TRUE(browser->source().toLocalFile().endsWith(QStringLiteral("second.html")));
}

TEST_F(QtHelpTest, HtmlEngineUsesTheHelpWindowToo) {
  dlg.HtmlHelpFile(File("help.html"));
  dlg.HtmlHelpCommand(static_cast<std::int32_t>(win32::HH_DISPLAY_SEARCH));
  dlg.ShowHtmlHelp();
  QWidget* window = HelpWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("ヘルプの目次"));
  auto* search = window->findChild<QLineEdit*>(QStringLiteral("helpSearch"));
  ASSERT_NE(search, nullptr);
  search->insert(QStringLiteral("探す言葉"));  // as an input method commits it
  QTest::keyClick(search, Qt::Key_Return);
  auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
  // The match is visible from outside as the browser's selection.
  EXPECT_EQ(browser->textCursor().selectedText(), QStringLiteral("探す言葉"));

  // HH_CLOSE_ALL closes it again.
  dlg.HtmlHelpCommand(static_cast<std::int32_t>(win32::HH_CLOSE_ALL));
  dlg.ShowHtmlHelp();
  EXPECT_EQ(HelpWindow(), nullptr);
}

TEST_F(QtHelpTest, MissingFileShowsNothing) {
  dlg.HelpFile(File("absent.html"));
  dlg.HelpCommand(static_cast<std::int32_t>(win32::HELP_CONTENTS));
  dlg.ShowHelp();
  dlg.HtmlHelpFile(File("absent.html"));
  dlg.ShowHtmlHelp();
  EXPECT_EQ(HelpWindow(), nullptr);
}

TEST_F(QtHelpTest, DesktopViewerGetsTheAbsoluteFileAsItsOneArgument) {
  FakeLauncher(0);
  fs::current_path(root_);
  dlg.HelpFile(u"help.html");  // relative to the current folder
  dlg.HelpCommand(static_cast<std::int32_t>(win32::HELP_CONTENTS));
  dlg.ShowHelp();
  // The launcher is a separate process, so its output is polled for, up to three seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Args().empty(); }, 3000));
  EXPECT_EQ(Args(), "1\n" + (root_ / "help.html").string() + "\n");
  // Gives a wrongly opened help window time to appear before its absence is checked.
  QTest::qWait(200);
  EXPECT_EQ(HelpWindow(), nullptr) << "the desktop's viewer shows it";
}

TEST_F(QtHelpTest, FailingViewerGivesWayToTheHelpWindow) {
  FakeLauncher(3);  // xdg-open's "no method available"
  dlg.HelpFile(File("help.html"));
  dlg.HelpCommand(static_cast<std::int32_t>(win32::HELP_CONTENTS));
  dlg.ShowHelp();
  EXPECT_TRUE(QTest::qWaitFor([] { return HelpWindow() != nullptr; }, 3000));
  // No wait is needed: the script writes its arguments before it exits with 3, and the window
  // comes only after that failure.
  EXPECT_EQ(Args(), "1\n" + (root_ / "help.html").string() + "\n");
}

}  // namespace
