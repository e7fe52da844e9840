#include "platform/win32/ColorDlg.h"

#include "platform/win32/ColorDialogUi.h"
#include "platform/win32/CommDlgError.h"
#include "platform/win32/UiBackend.h"
#include "platform/win32/Window.h"

namespace win32 {
namespace {

BOOL Fail(DWORD code) {
  SetCommDlgExtendedError(code);
  return FALSE;
}

}  // namespace

COLORREF InitialColor(const CHOOSECOLORA& cc) {
  return (cc.Flags & CC_RGBINIT) ? (cc.rgbResult & 0x00FFFFFF) : 0;
}

BOOL ChooseColorA(CHOOSECOLORA* lpcc) {
  SetCommDlgExtendedError(0);
  if (!lpcc || lpcc->lStructSize != kChooseColorSize) return Fail(CDERR_STRUCTSIZE);
  CHOOSECOLORA& cc = *lpcc;
  if (!cc.lpCustColors) return Fail(CDERR_INITIALIZATION);
  // Hooks and dialog templates have nothing to run on here; asked for without their
  // procedure or resource they fail as the platform does.
  if ((cc.Flags & CC_ENABLEHOOK) && !cc.lpfnHook) return Fail(CDERR_NOHOOK);
  if (cc.Flags & CC_ENABLETEMPLATE) return Fail(CDERR_FINDRESFAILURE);
  if ((cc.Flags & CC_ENABLETEMPLATEHANDLE) && cc.hInstance == 0) return Fail(CDERR_NOHINSTANCE);
  if (cc.hwndOwner != 0 && !LookupWindow(cc.hwndOwner)) return Fail(CDERR_DIALOGFAILURE);
  ColorDialogUi* ui = CurrentUi().colorDialog;
  if (!ui) return Fail(CDERR_DIALOGFAILURE);

  // The backend works on a copy, so a cancel leaves the caller's record untouched.
  CHOOSECOLORA work = cc;
  const DialogAnswer answer = ui->ChooseColor(work);
  if (answer.result == FALSE) return Fail(answer.error);
  cc.rgbResult = work.rgbResult & 0x00FFFFFF;
  return answer.result;
}

}  // namespace win32
