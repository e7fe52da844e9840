#pragma once
// Device capabilities of the layer's device contexts (the table of DeviceContext.h).
#include "platform/win32/Types.h"

namespace win32 {

constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// The capability `index` of `hdc`: LOGPIXELSX and LOGPIXELSY give the pixels per
// logical inch the DC was registered with (square pixels). 0 for an unknown DC and for
// any other index.
int GetDeviceCaps(HDC hdc, int index);

// The screen's pixels per logical inch, for dialogs that measure without a DC. The
// toolkit sets it at start-up; 96 until then.
void SetScreenLogPixels(int logPixels);
int ScreenLogPixels();

}  // namespace win32
