#pragma once
// Window regions: the shape of a window, in window coordinates ((0, 0) is the outer
// top-left corner of the window, frame and caption included).
#include "platform/win32/Types.h"

namespace win32 {

// Gives the window `hRgn` as its shape; 0 makes it rectangular again. Nonzero on
// success: the window then owns the region (DeleteObject on it is refused) and frees it
// when it gets another region or is destroyed; its former region is freed. 0 for an
// unknown window, an unknown region, or a region another window owns; then nothing
// changes and the caller keeps the region. `bRedraw` nonzero repaints at once.
int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw);
// Copies the window's region into `hRgn` (which the caller owns). The region's kind, or
// ERROR when the window has none or a handle is unknown.
int GetWindowRgn(HWND hWnd, HRGN hRgn);

}  // namespace win32
