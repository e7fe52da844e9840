// desktop-probe: small checks the desktop scripts make while a desktop starts.
//   desktop-probe x-owner SELECTION   exit 0 when SELECTION on $DISPLAY has an owner
//                                     (a window manager owns WM_S0, a compositor
//                                     _NET_WM_CM_S0)
//   desktop-probe wayland             exit 0 when the compositor at $WAYLAND_DISPLAY
//                                     answers a round trip and offers wl_compositor
// Exit 1 when not (yet), 2 on a usage error.
#include <X11/Xlib.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

namespace {

int XOwner(const char* selection) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 1;
  const Window owner = XGetSelectionOwner(d, XInternAtom(d, selection, False));
  XCloseDisplay(d);
  return owner != None ? 0 : 1;
}

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, "wl_compositor") == 0) *static_cast<bool*>(data) = true;
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

int Wayland() {
  wl_display* d = wl_display_connect(nullptr);
  if (d == nullptr) return 1;
  bool compositor = false;
  static const wl_registry_listener listener{OnGlobal, OnGlobalRemove};
  wl_registry* registry = wl_display_get_registry(d);
  wl_registry_add_listener(registry, &listener, &compositor);
  const bool answered = wl_display_roundtrip(d) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(d);
  return answered && compositor ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "x-owner") == 0) return XOwner(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "wayland") == 0) return Wayland();
  std::fprintf(stderr, "usage: desktop-probe x-owner SELECTION | wayland\n");
  return 2;
}
