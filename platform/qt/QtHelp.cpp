#include "platform/qt/QtHelp.h"

#include <spawn.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTimer>

#include "platform/qt/QtHelpWindow.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/HelpUi.h"
#include "platform/win32/UiBackend.h"

extern char** environ;

namespace qtk {
namespace {

QString Launcher() { return QStandardPaths::findExecutable(QStringLiteral("xdg-open")); }

// Where the call asks the page to open: the anchor of a context number, the search for
// a keyword lookup (the keyword itself never reaches the engine: its data is a number).
HelpPlace PlaceFor(const win32::HelpCall& call) {
  using win32::HelpEngine;
  if (call.engine == HelpEngine::Classic) {
    switch (call.command) {
      case win32::HELP_CONTEXT:
      case win32::HELP_CONTEXTPOPUP: return HelpPlace::Anchor;
      case win32::HELP_KEY:
      case win32::HELP_PARTIALKEY:
      case win32::HELP_MULTIKEY: return HelpPlace::Search;
      default: return HelpPlace::Top;
    }
  }
  switch (call.command) {
    case win32::HH_HELP_CONTEXT: return HelpPlace::Anchor;
    case win32::HH_DISPLAY_SEARCH:
    case win32::HH_DISPLAY_INDEX:
    case win32::HH_KEYWORD_LOOKUP:
    case win32::HH_ALINK_LOOKUP: return HelpPlace::Search;
    default: return HelpPlace::Top;
  }
}

// The context number as the anchor name: its decimal digits (<a name="42">, id="42").
QString AnchorFor(const win32::HelpCall& call) {
  return QString::number(static_cast<std::int32_t>(static_cast<std::uint32_t>(call.data)));
}

void ShowOwn(const QString& file, const win32::HelpCall& call) {
  ShowHelpWindow(file, PlaceFor(call), AnchorFor(call));
}

// Hands `file` to the desktop's viewer: the launcher started directly (no shell) with
// the absolute path as its one argument. The help window opens instead when there is no
// launcher, it cannot be started, or it ends in failure (no viewer for the file).
void OpenInViewer(const QString& file, const win32::HelpCall& call) {
  const QString launcher = Launcher();
  if (launcher.isEmpty()) {
    ShowOwn(file, call);
    return;
  }
  const QByteArray program = QFile::encodeName(launcher);
  const QByteArray argument = QFile::encodeName(file);
  char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument.constData()),
                  nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0) {
    ShowOwn(file, call);
    return;
  }
  // The launcher's outcome, looked at now and then: a viewer that keeps running is
  // left alone (also after the program ends), a failed launch opens the help window.
  auto* watch = new QTimer(QCoreApplication::instance());
  QObject::connect(watch, &QTimer::timeout, watch, [watch, pid, file, call] {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == 0) return;
    watch->deleteLater();
    if (done == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) ShowOwn(file, call);
  });
  watch->start(50);
}

// The help file of a call that shows help, as an absolute path; empty when the call
// names none or the file does not exist.
QString FileOf(const win32::HelpCall& call) {
  const auto file = win32::HelpFileToShow(call);
  if (!file) return {};
  const QFileInfo info(QString::fromStdU16String(win32::FromAnsi(*file)));
  return info.isFile() ? info.absoluteFilePath() : QString();
}

class QtHelpUi final : public win32::HelpUi {
 public:
  win32::BOOL WinHelp(const win32::HelpCall& call) override {
    if (call.command == win32::HELP_QUIT) {
      CloseHelpWindow();
      return win32::TRUE;
    }
    // Commands that show nothing (set-up) are taken without a viewer.
    if (!win32::HelpFileToShow(call)) return win32::TRUE;
    const QString file = FileOf(call);
    if (file.isEmpty()) return win32::FALSE;
    OpenInViewer(file, call);
    return win32::TRUE;
  }
  // The engine is always there: the help window stands in for a missing viewer.
  bool HtmlHelpInstalled() override { return true; }
  win32::HWND HtmlHelp(const win32::HelpCall& call) override {
    if (call.command == win32::HH_CLOSE_ALL) {
      CloseHelpWindow();
      return 0;
    }
    const QString file = FileOf(call);
    if (!file.isEmpty()) OpenInViewer(file, call);
    return 0;  // neither the viewer's window nor the help window is a form of ours
  }
};

}  // namespace

void InstallHelpUi() {
  static QtHelpUi ui;
  win32::CurrentUi().help = &ui;
}

}  // namespace qtk
