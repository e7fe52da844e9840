#pragma once
// The layer's table of device contexts: each form registers one for its window and
// hands the handle out as hDC. GetDeviceCaps reads the resolution kept here.
#include "platform/win32/Types.h"

namespace win32 {

// Issues a new handle (never 0) for a device context of `window` with a vertical
// resolution of `dpiY` dots per inch.
HDC RegisterDeviceContext(int dpiY, HWND window = 0);
// The vertical resolution of `hdc`, or 0 for an unknown handle.
int DeviceContextDpiY(HDC hdc);
// The window `hdc` belongs to, or 0.
HWND DeviceContextWindow(HDC hdc);
// Forgets the handle; unknown handles are ignored.
void UnregisterDeviceContext(HDC hdc);

}  // namespace win32
