#pragma once
// The common dialogs' extended error: one slot shared by every dialog call of the
// layer (file, colour, font and print dialogs). Each dialog call clears it on entry and
// sets it when it fails; CommDlgExtendedError reads it, 0 after a confirm or a plain
// cancel. Also the answer type that the dialog backends give back.
#include "platform/win32/Types.h"

namespace win32 {

// General codes.
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_NOTEMPLATE = 0x0003;
constexpr DWORD CDERR_NOHINSTANCE = 0x0004;
constexpr DWORD CDERR_LOADSTRFAILURE = 0x0005;
constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
constexpr DWORD CDERR_LOADRESFAILURE = 0x0007;
constexpr DWORD CDERR_LOCKRESFAILURE = 0x0008;
constexpr DWORD CDERR_MEMALLOCFAILURE = 0x0009;
constexpr DWORD CDERR_MEMLOCKFAILURE = 0x000A;
constexpr DWORD CDERR_NOHOOK = 0x000B;
constexpr DWORD CDERR_REGISTERMSGFAIL = 0x000C;
// Print dialog.
constexpr DWORD PDERR_SETUPFAILURE = 0x1001;
constexpr DWORD PDERR_PARSEFAILURE = 0x1002;
constexpr DWORD PDERR_RETDEFFAILURE = 0x1003;
constexpr DWORD PDERR_LOADDRVFAILURE = 0x1004;
constexpr DWORD PDERR_GETDEVMODEFAIL = 0x1005;
constexpr DWORD PDERR_INITFAILURE = 0x1006;
constexpr DWORD PDERR_NODEVICES = 0x1007;
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD PDERR_DNDMMISMATCH = 0x1009;
constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;
constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;
constexpr DWORD PDERR_DEFAULTDIFFERENT = 0x100C;
// Font dialog.
constexpr DWORD CFERR_NOFONTS = 0x2001;
constexpr DWORD CFERR_MAXLESSTHANMIN = 0x2002;

// The extended error code of the last dialog call of this thread.
DWORD CommDlgExtendedError();
// Sets the slot; used by the dialog calls of the layer only.
void SetCommDlgExtendedError(DWORD code);

// What a dialog backend answers: the call's result (nonzero when the user confirmed)
// and, for a result of 0, the extended error code (0 for a plain cancel).
struct DialogAnswer {
  BOOL result = FALSE;
  DWORD error = 0;

  static constexpr DialogAnswer Confirmed() { return {TRUE, 0}; }
  static constexpr DialogAnswer Cancelled() { return {FALSE, 0}; }
  static constexpr DialogAnswer Failed(DWORD code) { return {FALSE, code}; }
};

}  // namespace win32
