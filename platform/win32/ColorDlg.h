#pragma once
// The colour dialog call and its record, in the ANSI form. Pointer fields are native
// pointers; lStructSize still takes the size of the published 32-bit record (36).
#include <cstdint>

#include "platform/win32/Types.h"

namespace win32 {

using LPCCHOOKPROC = std::uintptr_t (*)(HWND, UINT, std::uintptr_t, LPARAM);

struct CHOOSECOLORA {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;  // sixteen colours
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  const char* lpTemplateName;
};

constexpr DWORD kChooseColorSize = 36;
constexpr int kCustomColorCount = 16;

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_SHOWHELP = 0x00000008;
constexpr DWORD CC_ENABLEHOOK = 0x00000010;
constexpr DWORD CC_ENABLETEMPLATE = 0x00000020;
constexpr DWORD CC_ENABLETEMPLATEHANDLE = 0x00000040;
constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

// Shows the modal colour dialog through the UI backend. Nonzero when the user
// confirmed: rgbResult holds the chosen colour and the custom colour table the user's
// custom colours. 0 on cancel (record unchanged, CommDlgExtendedError 0) or failure
// (CommDlgExtendedError: CDERR_STRUCTSIZE for a wrong lStructSize, CDERR_INITIALIZATION
// without a custom colour table, CDERR_NOHOOK / CDERR_FINDRESFAILURE /
// CDERR_NOHINSTANCE for a hook or template it cannot use, CDERR_DIALOGFAILURE for an
// unknown owner window or when no backend is installed).
BOOL ChooseColorA(CHOOSECOLORA* lpcc);

// The colour the dialog opens on: rgbResult with CC_RGBINIT, black without.
COLORREF InitialColor(const CHOOSECOLORA& cc);

}  // namespace win32
