/*
 * Answers resolution queries from the device-context table and holds one shared screen resolution
 * for code that has no DC.
 */
#include "platform/win32/DeviceCaps.h"

#include "platform/win32/DeviceContext.h"

namespace win32 {
namespace {

int g_screenLogPixels = 96;

}  // namespace

int GetDeviceCaps(HDC hdc, int index) {
  if (index != LOGPIXELSX && index != LOGPIXELSY) return 0;
  return DeviceContextDpiY(hdc);
}

void SetScreenLogPixels(int logPixels) { g_screenLogPixels = logPixels; }

int ScreenLogPixels() { return g_screenLogPixels; }

}  // namespace win32
