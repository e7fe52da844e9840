#pragma once
// The print dialog call and its record, in the ANSI form. Pointer fields are native
// pointers; lStructSize still takes the size of the published 32-bit record (66).
#include <cstdint>

#include "platform/win32/Types.h"

namespace win32 {

using LPPRINTHOOKPROC = std::uintptr_t (*)(HWND, UINT, std::uintptr_t, LPARAM);
using LPSETUPHOOKPROC = LPPRINTHOOKPROC;

struct PRINTDLGA {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPPRINTHOOKPROC lpfnPrintHook;
  LPSETUPHOOKPROC lpfnSetupHook;
  const char* lpPrintTemplateName;
  const char* lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
};

constexpr DWORD kPrintDlgSize = 66;

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_SHOWHELP = 0x00000800;
constexpr DWORD PD_ENABLEPRINTHOOK = 0x00001000;
constexpr DWORD PD_ENABLESETUPHOOK = 0x00002000;
constexpr DWORD PD_ENABLEPRINTTEMPLATE = 0x00004000;
constexpr DWORD PD_ENABLESETUPTEMPLATE = 0x00008000;
constexpr DWORD PD_ENABLEPRINTTEMPLATEHANDLE = 0x00010000;
constexpr DWORD PD_ENABLESETUPTEMPLATEHANDLE = 0x00020000;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
constexpr DWORD PD_NONETWORKBUTTON = 0x00200000;
constexpr DWORD PD_CURRENTPAGE = 0x00400000;
constexpr DWORD PD_NOCURRENTPAGE = 0x00800000;

// Shows the modal print dialog through the UI backend (or, with PD_RETURNDEFAULT,
// answers for the default printer without one). The page fields are unsigned 16-bit
// pages; the range can be edited only when nMinPage < nMaxPage, and with PD_PAGENUMS
// nFromPage and nToPage must lie within them. nCopies 0 counts as 1. 1 when the user
// confirmed: Flags tells the range kind (PD_PAGENUMS, PD_SELECTION or neither),
// PD_PRINTTOFILE and PD_COLLATE; nFromPage, nToPage the chosen range; nCopies the
// copies. The layer hands back no device-mode or device-names block and no printer DC
// (hDevMode, hDevNames and hDC stay as given). 0 on cancel (record unchanged,
// CommDlgExtendedError 0) or failure: CDERR_STRUCTSIZE, PDERR_INITFAILURE for a page
// range outside its bounds, PDERR_RETDEFFAILURE for PD_RETURNDEFAULT with a device
// block given, PDERR_NODEFAULTPRN when no printer is known, CDERR_NOHOOK /
// CDERR_FINDRESFAILURE / CDERR_NOHINSTANCE for a hook or template it cannot use,
// CDERR_DIALOGFAILURE for an unknown owner window or when no backend is installed.
BOOL PrintDlgA(PRINTDLGA* lppd);

}  // namespace win32
