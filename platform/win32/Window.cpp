#include "platform/win32/Window.h"

#include <unordered_map>

namespace win32 {
namespace {

struct WindowTable {
  std::unordered_map<HWND, WindowPeer*> peers;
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
  t.peers.emplace(h, &peer);
  return h;
}

void UnregisterWindow(HWND hWnd) { Table().peers.erase(hWnd); }

WindowPeer* LookupWindow(HWND hWnd) {
  auto& t = Table();
  auto it = t.peers.find(hWnd);
  return it == t.peers.end() ? nullptr : it->second;
}

}  // namespace win32
