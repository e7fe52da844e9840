#pragma once
// Device capabilities of the layer's device contexts. A form's peer registers its
// device context with the logical pixels per inch of the screen it is on; any other
// live DC answers with the screen's value, which the toolkit sets at start-up (96
// until then).
#include "platform/win32/Types.h"

namespace win32 {

constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// The capability `index` of `hdc`: LOGPIXELSX and LOGPIXELSY give pixels per logical
// inch. 0 for the DC 0 and for any other index.
int GetDeviceCaps(HDC hdc, int index);

// Gives `hdc` its own pixels per logical inch (0 is kept as 0: a device that reports
// none). Registering again replaces the value.
void RegisterDeviceContext(HDC hdc, int logPixelsY);
// Forgets the DC's own value; it answers with the screen's value again.
void UnregisterDeviceContext(HDC hdc);
// The screen's pixels per logical inch, for every DC without its own value.
void SetScreenLogPixels(int logPixels);
int ScreenLogPixels();

}  // namespace win32
