#include "platform/qt/Toolkit.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/forms/App.h"
#include "platform/forms/Backend.h"
#include "platform/qt/KeyboardKeeper.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/X11Shape.h"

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
  if (translator.load(QStringLiteral("qtbase_ja"), dir))
    QCoreApplication::installTranslator(&translator);
}

bool JapaneseLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return std::strncmp(value, "ja", 2) == 0;
  }
  return false;
}

// One line on stderr where the desktop shapes windows otherwise than an X server with
// SHAPE: the user learns why a preview looks or clicks as it does.
void SayHowWindowsAreShaped() {
  const QString platform = QGuiApplication::platformName();
  const bool ja = JapaneseLocale();
  const char* line = nullptr;
  if (platform.startsWith(QLatin1String("wayland"))) {
    line = ja ? "rgnform: ネイティブの Wayland で動作しています。形は透明度で表示され、形の外の"
                "クリックはコンポジタが入力領域に従う場合に背後のウィンドウへ届きます。"
              : "rgnform: running on native Wayland: shapes are shown by transparency; clicks "
                "outside a shape reach the window behind where the compositor honours input "
                "regions.";
  } else if (platform == QLatin1String("xcb") && !x11::HasShape() && !x11::CompositorRunning()) {
    line = ja ? "rgnform: この X サーバーには SHAPE 拡張も合成マネージャもないため、"
                "プレビューは四角形のまま表示されます。"
              : "rgnform: this X server has neither the SHAPE extension nor a compositing "
                "manager: previews show as plain rectangles.";
  }
  if (line) std::fprintf(stderr, "%s\n", line);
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
  keyboardKeeper_ = std::make_unique<KeyboardKeeper>();
  SayHowWindowsAreShaped();
}

Toolkit::~Toolkit() {
  forms::InstallBackend(nullptr);
  win32::CurrentUi() = savedUi_;
  // Windows of forms that outlive the toolkit are closed with the application.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int Toolkit::Run(forms::Form& startup) { return forms::RunApplication(startup); }

}  // namespace qtk
