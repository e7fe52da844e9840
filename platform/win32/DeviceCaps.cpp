#include "platform/win32/DeviceCaps.h"

#include <unordered_map>

namespace win32 {
namespace {

struct Devices {
  std::unordered_map<HDC, int> logPixels;
  int screen = 96;
};

Devices& TheDevices() {
  static Devices devices;
  return devices;
}

}  // namespace

int GetDeviceCaps(HDC hdc, int index) {
  if (hdc == 0 || (index != LOGPIXELSX && index != LOGPIXELSY)) return 0;
  const auto& d = TheDevices();
  auto it = d.logPixels.find(hdc);
  return it == d.logPixels.end() ? d.screen : it->second;
}

void RegisterDeviceContext(HDC hdc, int logPixelsY) {
  if (hdc != 0) TheDevices().logPixels[hdc] = logPixelsY;
}

void UnregisterDeviceContext(HDC hdc) { TheDevices().logPixels.erase(hdc); }

void SetScreenLogPixels(int logPixels) { TheDevices().screen = logPixels; }

int ScreenLogPixels() { return TheDevices().screen; }

}  // namespace win32
