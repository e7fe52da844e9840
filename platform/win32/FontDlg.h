#pragma once
// The font dialog call and its records, in the ANSI form. LOGFONTA is the published
// 60-byte layout, byte for byte (it travels through memory blocks); CHOOSEFONTA holds
// native pointers, and its lStructSize takes the size of the published 32-bit record
// (60).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win32/Types.h"

namespace win32 {

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA must keep the published layout");

using LPCFHOOKPROC = std::uintptr_t (*)(HWND, UINT, std::uintptr_t, LPARAM);

struct CHOOSEFONTA {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  LOGFONTA* lpLogFont;
  INT iPointSize;  // tenths of a point
  DWORD Flags;
  COLORREF rgbColors;
  LPARAM lCustData;
  LPCFHOOKPROC lpfnHook;
  const char* lpTemplateName;
  HINSTANCE hInstance;
  char* lpszStyle;
  WORD nFontType;
  INT nSizeMin;
  INT nSizeMax;
};

constexpr DWORD kChooseFontSize = 60;

constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_SHOWHELP = 0x00000004;
constexpr DWORD CF_ENABLEHOOK = 0x00000008;
constexpr DWORD CF_ENABLETEMPLATE = 0x00000010;
constexpr DWORD CF_ENABLETEMPLATEHANDLE = 0x00000020;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_USESTYLE = 0x00000080;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_APPLY = 0x00000200;
constexpr DWORD CF_ANSIONLY = 0x00000400;
constexpr DWORD CF_SCRIPTSONLY = CF_ANSIONLY;
constexpr DWORD CF_NOVECTORFONTS = 0x00000800;
constexpr DWORD CF_NOSIMULATIONS = 0x00001000;
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
constexpr DWORD CF_WYSIWYG = 0x00008000;
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
constexpr DWORD CF_SCALABLEONLY = 0x00020000;
constexpr DWORD CF_TTONLY = 0x00040000;
constexpr DWORD CF_NOFACESEL = 0x00080000;
constexpr DWORD CF_NOSTYLESEL = 0x00100000;
constexpr DWORD CF_NOSIZESEL = 0x00200000;
constexpr DWORD CF_SELECTSCRIPT = 0x00400000;
constexpr DWORD CF_NOSCRIPTSEL = 0x00800000;
constexpr DWORD CF_NOVERTFONTS = 0x01000000;

constexpr WORD SCREEN_FONTTYPE = 0x2000;

// Shows the modal font dialog through the UI backend. With CF_INITTOLOGFONTSTRUCT it
// opens on the font in *lpLogFont; with CF_EFFECTS it offers underline, strike-out and
// the text colour (rgbColors); with CF_LIMITSIZE it takes only sizes from nSizeMin to
// nSizeMax points. Nonzero when the user confirmed: *lpLogFont holds the chosen font
// (lfHeight negative, the character height in pixels of hDC or the screen),
// iPointSize its size in tenths of a point, rgbColors the colour. 0 on cancel (records
// unchanged, CommDlgExtendedError 0) or failure: CDERR_STRUCTSIZE, CDERR_INITIALIZATION
// without a LOGFONTA, CFERR_MAXLESSTHANMIN for CF_LIMITSIZE with nSizeMax < nSizeMin,
// CFERR_NOFONTS when no font can be listed, CDERR_NOHOOK / CDERR_FINDRESFAILURE /
// CDERR_NOHINSTANCE for a hook or template it cannot use, CDERR_DIALOGFAILURE for an
// unknown owner window or when no backend is installed.
BOOL ChooseFontA(CHOOSEFONTA* lpcf);

// Writes `name` in the ANSI code page into a face-name field, NUL-padded. A name that
// would leave no room for the closing NUL is cut at a character boundary (at most 31
// bytes), and a NUL inside the name ends it.
void PutFaceName(std::u16string_view name, char (&field)[LF_FACESIZE]);
// The face name up to its first NUL; a field without any NUL is read over its 32
// bytes and never beyond.
std::u16string GetFaceName(const char (&field)[LF_FACESIZE]);

}  // namespace win32
