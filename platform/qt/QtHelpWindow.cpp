/*
 * Shows a text help page in one browser window with back, forward and search. ShowHelpWindow turns
 * down binary files, builds the window when there is none, and passes the call to Open, which
 * loads the page, places it and gives the focus to the page or the search field. The shared state
 * is the guarded pointer in Window(), which becomes null once a closed window is deleted, so a
 * later call starts with a new one.
 */
#include "platform/qt/QtHelpWindow.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace qtk {
namespace {

class HelpWindow final : public QWidget {
 public:
  HelpWindow() {
    setObjectName(QStringLiteral("rgn_help_window"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* back = new QPushButton(QStringLiteral("戻る(&B)"), this);
    auto* forward = new QPushButton(QStringLiteral("進む(&F)"), this);
    auto* label = new QLabel(QStringLiteral("検索(&S):"), this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("helpSearch"));
    label->setBuddy(search_);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(true);  // web links to the desktop's browser

    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addStretch();
    bar->addWidget(label);
    bar->addWidget(search_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_);

    // A new window has no history; from here on the browser's two signals switch the buttons.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { UpdateTitle(); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
      search_->setFocus();
      search_->selectAll();
    });

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    // Three quarters of the screen, capped: 800 x 600 gives 600 x 450, while the 1024 x 768
    // fallback would give 768 x 576 and is held to 720 x 560.
    resize(std::min(720, area.width() * 3 / 4), std::min(560, area.height() * 3 / 4));
  }

  void Open(const QString& file, HelpPlace place, const QString& anchor) {
    const QUrl url = QUrl::fromLocalFile(file);
    // The same page is read again from disk, so a file changed since the last call shows its new
    // text.
    if (browser_->source() == url) {
      browser_->reload();
    } else {
      browser_->setSource(url);
    }
    UpdateTitle();
    if (place == HelpPlace::Anchor && !anchor.isEmpty()) {
      browser_->scrollToAnchor(anchor);
    } else {
      // The cursor is where FindNext begins, so going to the start resets the search as well as
      // the view.
      browser_->moveCursor(QTextCursor::Start);
      browser_->ensureCursorVisible();
    }
    show();
    raise();
    activateWindow();
    if (place == HelpPlace::Search) {
      search_->setFocus();
    } else {
      browser_->setFocus();
    }
  }

 private:
  // The page's <title>, else the file's name.
  void UpdateTitle() {
    QString title = browser_->documentTitle().trimmed();
    if (title.isEmpty()) title = QFileInfo(browser_->source().toLocalFile()).fileName();
    setWindowTitle(title);
  }
  // The next place of the search text, from the start again after the last one.
  void FindNext() {
    const QString text = search_->text();
    if (text.isEmpty()) return;
    // find() starts at the cursor and selects its hit, so each Enter moves on by one. With two
    // hits, the third Enter fails here, goes back to the start and selects the first again.
    if (!browser_->find(text)) {
      browser_->moveCursor(QTextCursor::Start);
      browser_->find(text);
    }
  }

  QTextBrowser* browser_;
  QLineEdit* search_;
};

QPointer<HelpWindow>& Window() {
  static QPointer<HelpWindow> window;
  return window;
}

// A help file the window can show: text, not a binary help format.
bool IsText(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return false;
  // A zero byte in the first 4096 marks the file as binary; an empty file passes, and UTF-16 text
  // with Latin letters does not.
  return !f.read(4096).contains('\0');
}

}  // namespace

bool ShowHelpWindow(const QString& file, HelpPlace place, const QString& anchor) {
  if (!qApp || !IsText(file)) return false;
  if (!Window()) {
    Window() = new HelpWindow;
    // The window goes with the application, never outliving Qt.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, Window().data(), &QObject::deleteLater);
  }
  Window()->Open(file, place, anchor);
  return true;
}

void CloseHelpWindow() {
  if (Window()) Window()->close();
}

}  // namespace qtk
