#include "platform/qt/QtPrintDialog.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "platform/win32/PrintDialogUi.h"
#include "platform/win32/UiBackend.h"

namespace qtk {
namespace {

using win32::DWORD;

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
    dialog.setMinMax(pd.nMinPage, pd.nMaxPage);
    const int from = std::clamp<int>(pd.nFromPage, pd.nMinPage, pd.nMaxPage);
    const int to = std::clamp<int>(pd.nToPage, from, pd.nMaxPage);
    dialog.setFromTo(from, to);
  }
  if ((pd.Flags & win32::PD_PAGENUMS) && pages) {
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
  } else if ((pd.Flags & win32::PD_SELECTION) && !(pd.Flags & win32::PD_NOSELECTION)) {
    dialog.setPrintRange(QAbstractPrintDialog::Selection);
  } else {
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  }
  printer.setCopyCount(std::max<int>(1, pd.nCopies));
  printer.setCollateCopies(pd.Flags & win32::PD_COLLATE);
}

void TakeBack(const QPrintDialog& dialog, const QPrinter& printer, win32::PRINTDLGA& pd) {
  DWORD flags = pd.Flags & ~(win32::PD_PAGENUMS | win32::PD_SELECTION | win32::PD_PRINTTOFILE |
                             win32::PD_COLLATE);
  switch (dialog.printRange()) {
    case QAbstractPrintDialog::PageRange:
      flags |= win32::PD_PAGENUMS;
      pd.nFromPage = static_cast<win32::WORD>(dialog.fromPage());
      pd.nToPage = static_cast<win32::WORD>(dialog.toPage());
      break;
    case QAbstractPrintDialog::Selection:
      flags |= win32::PD_SELECTION;
      break;
    default:
      break;
  }
  if (printer.outputFormat() == QPrinter::PdfFormat) flags |= win32::PD_PRINTTOFILE;
  if (printer.collateCopies()) flags |= win32::PD_COLLATE;
  pd.Flags = flags;
  pd.nCopies = static_cast<win32::WORD>(std::clamp(printer.copyCount(), 1, 0xFFFF));
}

class QtPrintDialogUi final : public win32::PrintDialogUi {
 public:
  win32::DialogAnswer PrintDlg(win32::PRINTDLGA& pd) override {
    if (!qApp) return win32::DialogAnswer::Failed(win32::CDERR_DIALOGFAILURE);
    QPrinter printer;
    if (pd.Flags & win32::PD_PRINTSETUP) {
      QPageSetupDialog setup(&printer, QApplication::activeWindow());
      setup.setWindowTitle(QStringLiteral("印刷設定"));
      return setup.exec() == QDialog::Accepted ? win32::DialogAnswer::Confirmed()
                                                : win32::DialogAnswer::Cancelled();
    }
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    SetUp(dialog, printer, pd);
    if (dialog.exec() != QDialog::Accepted) return win32::DialogAnswer::Cancelled();
    TakeBack(dialog, printer, pd);
    return win32::DialogAnswer::Confirmed();
  }

  bool HasDefaultPrinter() override { return !QPrinterInfo::defaultPrinter().isNull(); }
};

}  // namespace

void InstallPrintDialogUi() {
  static QtPrintDialogUi ui;
  win32::CurrentUi().printDialog = &ui;
}

}  // namespace qtk
