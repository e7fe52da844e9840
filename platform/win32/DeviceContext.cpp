/*
 * Keeps one shared table from integer handles to a resolution and an owning window; looking up a
 * handle that is not in it yields 0.
 */
#include "platform/win32/DeviceContext.h"

#include <unordered_map>

namespace win32 {
namespace {

struct DeviceContextEntry {
  int dpiY;
  HWND window;
};

struct DeviceContextTable {
  std::unordered_map<HDC, DeviceContextEntry> entries;
  HDC next = 0x30001;  // odd, apart from the window handles
};

DeviceContextTable& Table() {
  static DeviceContextTable table;
  return table;
}

}  // namespace

HDC RegisterDeviceContext(int dpiY, HWND window) {
  auto& t = Table();
  const HDC h = t.next;
  // Steps of 2 keep handles odd (0x30001, 0x30003), and erasing an entry does not move the counter
  // back.
  t.next += 2;
  t.entries.emplace(h, DeviceContextEntry{dpiY, window});
  return h;
}

int DeviceContextDpiY(HDC hdc) {
  auto& t = Table();
  auto it = t.entries.find(hdc);
  return it == t.entries.end() ? 0 : it->second.dpiY;
}

HWND DeviceContextWindow(HDC hdc) {
  auto& t = Table();
  auto it = t.entries.find(hdc);
  return it == t.entries.end() ? 0 : it->second.window;
}

void UnregisterDeviceContext(HDC hdc) { Table().entries.erase(hdc); }

}  // namespace win32
