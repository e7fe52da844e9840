#include "platform/qt/Toolkit.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include "platform/forms/App.h"
#include "platform/forms/Backend.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtMessageBox.h"

// The dialog backends install themselves where present (a fresh build sees new ones).
#if __has_include("platform/qt/QtFileDialog.h")
#include "platform/qt/QtFileDialog.h"
#define RGN_HAVE_FILE_DIALOG_UI 1
#endif
#if __has_include("platform/qt/QtColorDialog.h")
#include "platform/qt/QtColorDialog.h"
#define RGN_HAVE_COLOR_DIALOG_UI 1
#endif
#if __has_include("platform/qt/QtFontDialog.h")
#include "platform/qt/QtFontDialog.h"
#define RGN_HAVE_FONT_DIALOG_UI 1
#endif
#if __has_include("platform/qt/QtPrintDialog.h")
#include "platform/qt/QtPrintDialog.h"
#define RGN_HAVE_PRINT_DIALOG_UI 1
#endif
#if __has_include("platform/qt/QtHelp.h")
#include "platform/qt/QtHelp.h"
#define RGN_HAVE_HELP_UI 1
#endif

namespace qtk {
namespace {

// The classic UI font of the system's Japanese screens: a Gothic face at 9 points.
void SetJapaneseUiFont() {
  const QStringList families = QFontDatabase::families();
  for (const char* name : {"IPAGothic", "IPAPGothic"}) {
    if (families.contains(QString::fromLatin1(name))) {
      QFont font(QString::fromLatin1(name));
      font.setPointSize(9);
      QApplication::setFont(font);
      return;
    }
  }
  QFont font = QApplication::font();
  font.setPointSize(9);
  QApplication::setFont(font);
}

}  // namespace

Toolkit::Toolkit(int& argc, char** argv)
    : app_(std::make_unique<QApplication>(argc, argv)),
      backend_(std::make_unique<QtBackend>()),
      messageBox_(std::make_unique<QtMessageBox>()),
      savedUi_(win32::CurrentUi()) {
  SetJapaneseUiFont();
  forms::InstallBackend(backend_.get());
  win32::CurrentUi().messageBox = messageBox_.get();
#ifdef RGN_HAVE_FILE_DIALOG_UI
  InstallFileDialogUi();
#endif
#ifdef RGN_HAVE_COLOR_DIALOG_UI
  InstallColorDialogUi();
#endif
#ifdef RGN_HAVE_FONT_DIALOG_UI
  InstallFontDialogUi();
#endif
#ifdef RGN_HAVE_PRINT_DIALOG_UI
  InstallPrintDialogUi();
#endif
#ifdef RGN_HAVE_HELP_UI
  InstallHelpUi();
#endif
}

Toolkit::~Toolkit() {
  forms::InstallBackend(nullptr);
  win32::CurrentUi() = savedUi_;
  // Windows of forms that outlive the toolkit are closed with the application.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int Toolkit::Run(forms::Form& startup) { return forms::RunApplication(startup); }

}  // namespace qtk
