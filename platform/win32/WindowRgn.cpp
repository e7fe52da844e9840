/*
 * Moves a region into a window's ownership: it is claimed, recorded in the window table and only
 * then handed to the peer as rectangles.
 */
#include "platform/win32/WindowRgn.h"

#include "platform/win32/Gdi.h"
#include "platform/win32/Window.h"

namespace win32 {

int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw) {
  WindowPeer* peer = LookupWindow(hWnd);
  if (!peer) return 0;
  const HRGN old = WindowRegion(hWnd);
  if (hRgn == 0) {
    SetWindowRegionHandle(hWnd, 0);
    FreeWindowOwnedRegion(old, hWnd);
    peer->ApplyShape({}, false, bRedraw != 0);
    return 1;
  }
  if (!ClaimRegion(hRgn, hWnd)) return 0;
  SetWindowRegionHandle(hWnd, hRgn);
  // Setting the same region again must not free it, as its rectangles are read next.
  if (old != hRgn) FreeWindowOwnedRegion(old, hWnd);
  peer->ApplyShape(RegionRects(hRgn), true, bRedraw != 0);
  return 1;
}

int GetWindowRgn(HWND hWnd, HRGN hRgn) {
  if (!LookupWindow(hWnd)) return ERROR;
  const HRGN own = WindowRegion(hWnd);
  if (own == 0) return ERROR;
  return CombineRgn(hRgn, own, 0, RGN_COPY);
}

}  // namespace win32
