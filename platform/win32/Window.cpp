/*
 * Keeps one process-wide table from window handles to their peers and the region each window owns.
 * The calls look the handle up afresh every time, so an unregistered one is simply not found. The
 * table has no lock, so calls must not overlap across threads.
 */
#include "platform/win32/Window.h"

#include <unordered_map>

#include "platform/win32/Gdi.h"

namespace win32 {
namespace {

struct WindowEntry {
  WindowPeer* peer;
  HRGN region;  // owned by the window, 0 when it has none
};

struct WindowTable {
  std::unordered_map<HWND, WindowEntry> windows;
  HWND next = 0x10000;  // distinct from the small integers of other handle kinds
};

WindowTable& Table() {
  static WindowTable table;
  return table;
}

}  // namespace

HWND RegisterWindow(WindowPeer& peer) {
  auto& t = Table();
  const HWND h = t.next;
  t.next += 2;
  t.windows.emplace(h, WindowEntry{&peer, 0});
  return h;
}

void UnregisterWindow(HWND hWnd) {
  auto& t = Table();
  auto it = t.windows.find(hWnd);
  if (it == t.windows.end()) return;
  const HRGN region = it->second.region;
  // The region is copied out first because erasing destroys the entry that holds it.
  t.windows.erase(it);
  FreeWindowOwnedRegion(region, hWnd);
}

WindowPeer* LookupWindow(HWND hWnd) {
  auto& t = Table();
  auto it = t.windows.find(hWnd);
  return it == t.windows.end() ? nullptr : it->second.peer;
}

HRGN WindowRegion(HWND hWnd) {
  auto& t = Table();
  auto it = t.windows.find(hWnd);
  return it == t.windows.end() ? 0 : it->second.region;
}

BOOL SetWindowRegionHandle(HWND hWnd, HRGN hRgn) {
  auto& t = Table();
  auto it = t.windows.find(hWnd);
  if (it == t.windows.end()) return FALSE;
  // Overwrites the former handle without freeing it, so the caller must read that one beforehand.
  it->second.region = hRgn;
  return TRUE;
}

}  // namespace win32
