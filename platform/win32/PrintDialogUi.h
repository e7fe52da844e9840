#pragma once
// Backend interface of the print dialog (UiBackend::printDialog).
#include "platform/win32/CommDlgError.h"
#include "platform/win32/PrintDlg.h"

namespace win32 {

class PrintDialogUi {
 public:
  virtual ~PrintDialogUi() = default;
  // Shows the dialog for a record that PrintDlgA has checked. On a confirm the backend
  // writes Flags (range kind, print to file, collation), nFromPage, nToPage and
  // nCopies; on a cancel or failure it leaves the record as it was.
  virtual DialogAnswer PrintDlg(PRINTDLGA& pd) = 0;
  // PD_RETURNDEFAULT: whether a default printer exists (no UI is shown).
  virtual bool HasDefaultPrinter() = 0;
};

}  // namespace win32
