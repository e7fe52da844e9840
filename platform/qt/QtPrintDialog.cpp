/*
 * Shows Qt's print or page setup dialog for a PRINTDLGA request and reports the outcome as a
 * DialogAnswer. For printing, SetUp turns the request's flags and numbers into dialog options and
 * printer settings, the dialog runs modally, and TakeBack writes the choices into the same
 * structure. TakeBack runs only after acceptance, so a cancelled dialog leaves the caller's values
 * as they were. While either dialog lives, a JapaneseLeftovers object replaces texts in it that
 * match the table. InstallPrintDialogUi has to run before the layer can reach this backend.
 */
#include "platform/qt/QtPrintDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTabWidget>
#include <algorithm>
#include <optional>

#include "platform/win32/PrintDialogUi.h"
#include "platform/win32/UiBackend.h"

namespace qtk {
namespace {

using win32::DWORD;

// Texts of Qt's print dialogs that its Japanese translation leaves in English, with the
// words the platform's Japanese dialogs use.
struct Leftover {
  const char16_t* english;
  const char16_t* japanese;
};
// JapaneseFor compares whole texts, so "Page" does not touch "Pages from": every wording needs its
// own entry, including a trailing colon where the dialog shows one.
constexpr Leftover kLeftovers[] = {
    {u"Pages", u"ページ指定"},
    {u"Pages from", u"ページ指定"},
    {u"Double Sided Printing", u"両面印刷"},
    {u"Off", u"しない"},
    {u"Long side binding", u"長辺とじ"},
    {u"Short side binding", u"短辺とじ"},
    {u"Current Page", u"現在のページ"},
    {u"Selection", u"選択した部分"},
    {u"Page", u"ページ"},
    {u"Advanced", u"詳細"},
    {u"Paper", u"用紙"},
    {u"Orientation", u"印刷の向き"},
    {u"Portrait", u"縦"},
    {u"Landscape", u"横"},
    {u"Reverse landscape", u"横 (逆向き)"},
    {u"Reverse portrait", u"縦 (逆向き)"},
    {u"Margins", u"余白"},
    {u"Page Layout", u"レイアウト"},
    {u"Page size:", u"用紙サイズ:"},
    {u"Width:", u"幅:"},
    {u"Height:", u"高さ:"},
    {u"Paper source:", u"給紙方法:"},
    {u"Pages per sheet:", u"1 枚あたりのページ数:"},
    {u"Page order:", u"ページの順序:"},
};

// The Japanese words for `text`, or nothing.
std::optional<QString> JapaneseFor(const QString& text) {
  for (const Leftover& l : kLeftovers) {
    if (text == QStringView(l.english)) return QString::fromUtf16(l.japanese);
  }
  return std::nullopt;
}

// Puts the Japanese words in place of the leftovers in `dialog` and its child dialogs
// (the printer's properties), when they are shown.
class JapaneseLeftovers final : public QObject {
 public:
  explicit JapaneseLeftovers(QWidget* dialog) : dialog_(dialog) {
    // A filter on the application sees the events of all its objects, hence the checks in
    // eventFilter. The pass below handles the widgets that exist already.
    qApp->installEventFilter(this);
    Translate(dialog);
  }
  ~JapaneseLeftovers() override { qApp->removeEventFilter(this); }

  // Running this again on the same widgets is harmless: the Japanese words are not keys of the
  // table, so a text already replaced stays as it is.
  static void Translate(QWidget* root) {
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
      if (auto j = JapaneseFor(b->text())) b->setText(*j);
    }
    for (QLabel* l : root->findChildren<QLabel*>()) {
      if (auto j = JapaneseFor(l->text())) l->setText(*j);
    }
    for (QGroupBox* g : root->findChildren<QGroupBox*>()) {
      if (auto j = JapaneseFor(g->title())) g->setTitle(*j);
    }
    for (QTabWidget* t : root->findChildren<QTabWidget*>()) {
      // Tab captions belong to the tab widget and are reached by index, not through child labels
      // or buttons.
      for (int i = 0; i < t->count(); ++i) {
        if (auto j = JapaneseFor(t->tabText(i))) t->setTabText(i, *j);
      }
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isWindow() && (widget == dialog_ || dialog_->isAncestorOf(widget))) {
        Translate(widget);
      }
    }
    // False lets the event go on to its receiver; true would swallow it for the whole application.
    return false;
  }

 private:
  // Not owned. PrintDlg declares the dialog before this object, so the filter is gone before the
  // dialog is destroyed.
  QWidget* dialog_;
};

void SetUp(QPrintDialog& dialog, QPrinter& printer, const win32::PRINTDLGA& pd) {
  dialog.setWindowTitle(QStringLiteral("印刷"));
  // Pages can be chosen only within a real range of bounds.
  const bool pages = pd.nMinPage < pd.nMaxPage && !(pd.Flags & win32::PD_NOPAGENUMS);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, pages);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, !(pd.Flags & win32::PD_NOSELECTION));
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile,
                   !(pd.Flags & (win32::PD_DISABLEPRINTTOFILE | win32::PD_HIDEPRINTTOFILE)));
  dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
  if (pages) {
    // Clamping needs ordered bounds, which `pages` ensures. The end is clamped from the start
    // upwards, so the range never runs backwards: within 1 to 10, a request for 7 to 3 becomes 7
    // to 7, and 0 to 0 becomes 1 to 1.
    dialog.setMinMax(pd.nMinPage, pd.nMaxPage);
    const int from = std::clamp<int>(pd.nFromPage, pd.nMinPage, pd.nMaxPage);
    const int to = std::clamp<int>(pd.nToPage, from, pd.nMaxPage);
    dialog.setFromTo(from, to);
  }
  // A preselected range counts only if its option was enabled above; a request for pages without
  // usable bounds falls through to the selection or to all pages.
  if ((pd.Flags & win32::PD_PAGENUMS) && pages) {
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
  } else if ((pd.Flags & win32::PD_SELECTION) && !(pd.Flags & win32::PD_NOSELECTION)) {
    dialog.setPrintRange(QAbstractPrintDialog::Selection);
  } else {
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  }
  // A request for 0 copies becomes 1.
  printer.setCopyCount(std::max<int>(1, pd.nCopies));
  printer.setCollateCopies(pd.Flags & win32::PD_COLLATE);
}

void TakeBack(const QPrintDialog& dialog, const QPrinter& printer, win32::PRINTDLGA& pd) {
  // Only the four bits that carry the user's answer are cleared and set anew; the other flags of
  // the request pass through unchanged.
  DWORD flags = pd.Flags & ~(win32::PD_PAGENUMS | win32::PD_SELECTION | win32::PD_PRINTTOFILE |
                             win32::PD_COLLATE);
  switch (dialog.printRange()) {
    case QAbstractPrintDialog::PageRange:
      flags |= win32::PD_PAGENUMS;
      pd.nFromPage = static_cast<win32::WORD>(dialog.fromPage());
      pd.nToPage = static_cast<win32::WORD>(dialog.toPage());
      break;
    case QAbstractPrintDialog::Selection: flags |= win32::PD_SELECTION; break;
    // For all pages both range bits stay clear, and nFromPage and nToPage keep the values they
    // came with.
    default: break;
  }
  // PDF output is how Qt's printer shows that the user chose a file.
  if (printer.outputFormat() == QPrinter::PdfFormat) flags |= win32::PD_PRINTTOFILE;
  if (printer.collateCopies()) flags |= win32::PD_COLLATE;
  pd.Flags = flags;
  // The count must fit a 16-bit field: 70000 would wrap to 4464 in the cast, but is held at 65535.
  pd.nCopies = static_cast<win32::WORD>(std::clamp(printer.copyCount(), 1, 0xFFFF));
}

class QtPrintDialogUi final : public win32::PrintDialogUi {
 public:
  win32::DialogAnswer PrintDlg(win32::PRINTDLGA& pd) override {
    // Qt widgets cannot be made without an application object, so this answers with an error
    // instead.
    if (!qApp) return win32::DialogAnswer::Failed(win32::CDERR_DIALOGFAILURE);
    QPrinter printer;
    if (pd.Flags & win32::PD_PRINTSETUP) {
      QPageSetupDialog setup(&printer, QApplication::activeWindow());
      setup.setWindowTitle(QStringLiteral("印刷設定"));
      JapaneseLeftovers japanese(&setup);
      return setup.exec() == QDialog::Accepted ? win32::DialogAnswer::Confirmed()
                                               : win32::DialogAnswer::Cancelled();
    }
    // The dialog works on `printer` through a pointer; the printer is declared first so that it
    // outlives the dialog, and TakeBack reads the settings from it.
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    SetUp(dialog, printer, pd);
    JapaneseLeftovers japanese(&dialog);
    if (dialog.exec() != QDialog::Accepted) return win32::DialogAnswer::Cancelled();
    TakeBack(dialog, printer, pd);
    return win32::DialogAnswer::Confirmed();
  }

  bool HasDefaultPrinter() override { return !QPrinterInfo::defaultPrinter().isNull(); }
};

}  // namespace

void InstallPrintDialogUi() {
  // The backend slot holds a plain pointer, so the object is static: it stays valid after this
  // function returns, and a second call installs the same one.
  static QtPrintDialogUi ui;
  win32::CurrentUi().printDialog = &ui;
}

}  // namespace qtk
