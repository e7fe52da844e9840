#pragma once
// The open-file and save-file dialog calls and their record, in the ANSI form. Pointer
// fields are native pointers; lStructSize still takes the size of the published 32-bit
// record (76), which is what the calls check.
#include <cstdint>

#include "platform/win32/Types.h"

namespace win32 {

using LPOFNHOOKPROC = std::uintptr_t (*)(HWND, UINT, std::uintptr_t, LPARAM);

struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  const char* lpstrFilter;  // pairs of description and pattern, each NUL-ended, then NUL
  char* lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;    // 1-based entry of lpstrFilter selected first
  char* lpstrFile;       // in: preset name; out: the chosen path(s)
  DWORD nMaxFile;        // size of lpstrFile in bytes
  char* lpstrFileTitle;  // out: the chosen file's name without its folder
  DWORD nMaxFileTitle;
  const char* lpstrInitialDir;
  const char* lpstrTitle;  // nullptr: the dialog's own title
  DWORD Flags;
  WORD nFileOffset;         // out: offset of the (first) file name in lpstrFile
  WORD nFileExtension;      // out: offset of the extension in lpstrFile, 0 without one
  const char* lpstrDefExt;  // appended to a typed name without extension
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  const char* lpTemplateName;
};

constexpr DWORD kOpenFileNameSize = 76;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;
constexpr DWORD OFN_NONETWORKBUTTON = 0x00020000;
constexpr DWORD OFN_NOLONGNAMES = 0x00040000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_NODEREFERENCELINKS = 0x00100000;
constexpr DWORD OFN_LONGNAMES = 0x00200000;

constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// Show the modal open-file / save-file dialog through the UI backend and return when
// it closes. Nonzero when the user confirmed: lpstrFile holds the chosen path ended by
// NUL (with OFN_ALLOWMULTISELECT and several files: the folder, NUL, each name, NUL,
// and one more NUL), the rest of lpstrFile is left as it was; lpstrFileTitle (when
// given) the file's name without its folder; nFileOffset and nFileExtension are set.
// Unless OFN_NOCHANGEDIR is set, the process's current directory is then the chosen
// file's folder. 0 on cancel (CommDlgExtendedError 0, record unchanged) or failure:
// CDERR_STRUCTSIZE for a wrong lStructSize, CDERR_INITIALIZATION without a file buffer,
// CDERR_NOHOOK for a hook asked for without its procedure, CDERR_FINDRESFAILURE for a
// dialog template, CDERR_DIALOGFAILURE for an unknown owner window or no backend,
// FNERR_BUFFERTOOSMALL when the chosen path does not fit nMaxFile (the first two bytes
// of lpstrFile then hold the size needed, little-endian, where nMaxFile allows).
BOOL GetOpenFileNameA(OPENFILENAMEA* lpofn);
BOOL GetSaveFileNameA(OPENFILENAMEA* lpofn);

}  // namespace win32
