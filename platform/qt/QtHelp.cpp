#include "platform/qt/QtHelp.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "platform/win32/CodePage.h"
#include "platform/win32/HelpUi.h"
#include "platform/win32/UiBackend.h"

namespace qtk {
namespace {

QString Launcher() { return QStandardPaths::findExecutable(QStringLiteral("xdg-open")); }

// Opens the call's help file in the viewer for its kind of file. The path goes as one
// argument of a detached process (no shell), made absolute so that it can never be
// read as an option.
bool OpenInViewer(const win32::HelpCall& call) {
  const auto file = win32::HelpFileToShow(call);
  if (!file) return false;
  const QFileInfo info(QString::fromStdU16String(win32::FromAnsi(*file)));
  if (!info.isFile()) return false;
  const QString launcher = Launcher();
  if (launcher.isEmpty()) return false;
  return QProcess::startDetached(launcher, {info.absoluteFilePath()});
}

class QtHelpUi final : public win32::HelpUi {
 public:
  win32::BOOL WinHelp(const win32::HelpCall& call) override {
    // Commands that show nothing (quit, set-up) are taken without a viewer.
    if (!win32::HelpFileToShow(call)) return win32::TRUE;
    return OpenInViewer(call) ? win32::TRUE : win32::FALSE;
  }
  bool HtmlHelpInstalled() override { return !Launcher().isEmpty(); }
  win32::HWND HtmlHelp(const win32::HelpCall& call) override {
    OpenInViewer(call);
    return 0;  // the viewer's window is not one of ours
  }
};

}  // namespace

void InstallHelpUi() {
  static QtHelpUi ui;
  win32::CurrentUi().help = &ui;
}

}  // namespace qtk
