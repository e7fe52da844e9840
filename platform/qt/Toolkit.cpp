#include "platform/qt/Toolkit.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <cstring>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/forms/App.h"
#include "platform/forms/Backend.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtMessageBox.h"

#include "platform/qt/QtColorDialog.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtFontDialog.h"
#include "platform/qt/QtHelp.h"
#include "platform/qt/QtPrintDialog.h"

namespace qtk {
namespace {

// The classic UI font of the system's Japanese screens: a Gothic face at 9 points.
void SetJapaneseUiFont() {
  const QStringList families = QFontDatabase::families();
  // The proportional face first: the fixed-pitch one makes captions wrap in their labels.
  for (const char* name : {"IPAPGothic", "IPAGothic"}) {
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

// Qt's Japanese texts, except the font style names: the font dialog matches the style
// it lists against the face's own (English) style names, and a translated "Bold" never
// matches, so a bold font would come back regular.
class QtTextsTranslator : public QTranslator {
 public:
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    if (context != nullptr && std::strcmp(context, "QFontDatabase") == 0) return {};
    return QTranslator::translate(context, source, disambiguation, n);
  }
};

// Qt's own dialog texts (buttons, file dialog columns) in Japanese, like the rest of the UI.
void InstallJapaneseQtTexts(QTranslator& translator) {
  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (translator.load(QStringLiteral("qtbase_ja"), dir)) QCoreApplication::installTranslator(&translator);
}

}  // namespace

Toolkit::Toolkit(int& argc, char** argv)
    : app_(std::make_unique<QApplication>(argc, argv)),
      backend_(std::make_unique<QtBackend>()),
      messageBox_(std::make_unique<QtMessageBox>()),
      savedUi_(win32::CurrentUi()) {
  SetJapaneseUiFont();
  // The menu entry and icon of the installed program (packaging/): desktops match the
  // windows to the entry by this name, and the icon comes from the icon theme.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.rgnform.RgnForm"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("rgnform")));
  translator_ = std::make_unique<QtTextsTranslator>();
  InstallJapaneseQtTexts(*translator_);
  forms::InstallBackend(backend_.get());
  win32::CurrentUi().messageBox = messageBox_.get();
  InstallFileDialogUi();
  InstallColorDialogUi();
  InstallFontDialogUi();
  InstallPrintDialogUi();
  InstallHelpUi();
}

Toolkit::~Toolkit() {
  forms::InstallBackend(nullptr);
  win32::CurrentUi() = savedUi_;
  // Windows of forms that outlive the toolkit are closed with the application.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int Toolkit::Run(forms::Form& startup) { return forms::RunApplication(startup); }

}  // namespace qtk
