#pragma once
// The layer's window table: every native top-level window registers here and gets an
// HWND. Calls that take an HWND (SetWindowRgn, the owner of a dialog) look it up, so a
// stale or foreign handle is refused instead of dereferenced.
#include <span>

#include "platform/win32/Types.h"

namespace win32 {

// What the layer asks of a native window; implemented in platform/qt.
class WindowPeer {
 public:
  virtual ~WindowPeer() = default;
  // Cuts the window to the union of `rects` (window coordinates: (0, 0) is the outer
  // top-left corner). `rects` empty with `shaped` false makes it rectangular again.
  virtual void ApplyShape(std::span<const RECT> rects, bool shaped, bool redraw) = 0;
};

// Issues a new handle for `peer` (never 0, never reused while the process runs).
HWND RegisterWindow(WindowPeer& peer);
// Forgets the window; a region it owned is released. Unknown handles are ignored.
void UnregisterWindow(HWND hWnd);
// The peer of a live window, or nullptr for 0, a stale or an unknown handle.
WindowPeer* LookupWindow(HWND hWnd);
// The region the window owns (SetWindowRgn), 0 when none or for an unknown window.
HRGN WindowRegion(HWND hWnd);
// Records the region the window owns; for SetWindowRgn. FALSE for an unknown window.
BOOL SetWindowRegionHandle(HWND hWnd, HRGN hRgn);

}  // namespace win32
