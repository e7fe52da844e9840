/*
 * Checks a print dialog record step by step, then either answers for the default printer or runs
 * the backend's dialog and copies the user's choices back. The first check that fails decides the
 * error code, so their order matters when a record has several problems. Failures go through Fail,
 * which stores the code and supplies the FALSE result.
 */
#include "platform/win32/PrintDlg.h"

#include "platform/win32/CommDlgError.h"
#include "platform/win32/PrintDialogUi.h"
#include "platform/win32/UiBackend.h"
#include "platform/win32/Window.h"

namespace win32 {
namespace {

BOOL Fail(DWORD code) {
  SetCommDlgExtendedError(code);
  return FALSE;
}

constexpr DWORD kHookAndTemplateFlags = PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK |
                                        PD_ENABLEPRINTTEMPLATE | PD_ENABLESETUPTEMPLATE |
                                        PD_ENABLEPRINTTEMPLATEHANDLE | PD_ENABLESETUPTEMPLATEHANDLE;

// Returns the first problem found, or 0. A template requested by name is refused whatever the
// name, while one given by handle only needs a nonzero handle.
DWORD CheckHooksAndTemplates(const PRINTDLGA& pd) {
  if ((pd.Flags & PD_ENABLEPRINTHOOK) && !pd.lpfnPrintHook) return CDERR_NOHOOK;
  if ((pd.Flags & PD_ENABLESETUPHOOK) && !pd.lpfnSetupHook) return CDERR_NOHOOK;
  if (pd.Flags & (PD_ENABLEPRINTTEMPLATE | PD_ENABLESETUPTEMPLATE)) return CDERR_FINDRESFAILURE;
  if ((pd.Flags & PD_ENABLEPRINTTEMPLATEHANDLE) && pd.hPrintTemplate == 0) return CDERR_NOHINSTANCE;
  if ((pd.Flags & PD_ENABLESETUPTEMPLATEHANDLE) && pd.hSetupTemplate == 0) return CDERR_NOHINSTANCE;
  return 0;
}

}  // namespace

BOOL PrintDlgA(PRINTDLGA* lppd) {
  // Clears the code of an earlier call, since the success paths never set it.
  SetCommDlgExtendedError(0);
  if (!lppd || lppd->lStructSize != kPrintDlgSize) return Fail(CDERR_STRUCTSIZE);
  PRINTDLGA& pd = *lppd;
  if (pd.Flags & kHookAndTemplateFlags) {
    if (const DWORD code = CheckHooksAndTemplates(pd)) return Fail(code);
  }
  // Both ends must lie within the bounds: with pages 1 to 5 allowed, 2 to 7 fails.
  if ((pd.Flags & PD_PAGENUMS) &&
      (pd.nMinPage > pd.nMaxPage || pd.nFromPage < pd.nMinPage || pd.nFromPage > pd.nMaxPage ||
       pd.nToPage < pd.nMinPage || pd.nToPage > pd.nMaxPage)) {
    return Fail(PDERR_INITFAILURE);
  }
  if (pd.hwndOwner != 0 && !LookupWindow(pd.hwndOwner)) return Fail(CDERR_DIALOGFAILURE);
  PrintDialogUi* ui = CurrentUi().printDialog;
  if (!ui) return Fail(CDERR_DIALOGFAILURE);

  if (pd.Flags & PD_RETURNDEFAULT) {
    if (pd.hDevMode != 0 || pd.hDevNames != 0) return Fail(PDERR_RETDEFFAILURE);
    return ui->HasDefaultPrinter() ? TRUE : Fail(PDERR_NODEFAULTPRN);
  }

  // The backend works on a copy, so a cancel leaves the caller's record untouched.
  PRINTDLGA work = pd;
  // Set in the copy only, so a cancel leaves the caller's 0 in place.
  if (work.nCopies == 0) work.nCopies = 1;
  const DialogAnswer answer = ui->PrintDlg(work);
  if (answer.result == FALSE) return Fail(answer.error);
  constexpr DWORD kReturned = PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE | PD_COLLATE;
  // Only the four result bits come from the backend: PD_PAGENUMS with PD_NOSELECTION (0x06),
  // answered with PD_COLLATE (0x10), becomes 0x14.
  pd.Flags = (pd.Flags & ~kReturned) | (work.Flags & kReturned);
  pd.nFromPage = work.nFromPage;
  pd.nToPage = work.nToPage;
  pd.nCopies = work.nCopies;
  return answer.result;
}

}  // namespace win32
