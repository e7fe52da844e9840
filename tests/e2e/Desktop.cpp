/*
 * Reads the environment once, on the first call, into a Desktop kept for the whole process, and
 * converts between logical and device pixels.
 */
#include "tests/e2e/Desktop.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace e2e {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

Desktop Make() {
  Desktop d;
  d.name = Env("RGN_DESKTOP");
  if (const std::string scale = Env("QT_SCALE_FACTOR"); !scale.empty()) d.ratio = std::stod(scale);
  d.nativeWayland = Env("QT_QPA_PLATFORM") == "wayland";
  const bool compositor = !Env("WAYLAND_DISPLAY").empty();
  d.windowManager = compositor || d.name.rfind("openbox", 0) == 0;
  // False only when WAYLAND_DISPLAY is set and QT_QPA_PLATFORM is not exactly "wayland".
  d.clickThrough = !compositor || d.nativeWayland;
  d.witness = !compositor;
  if (compositor && !d.nativeWayland) d.decoration = 40;
  d.placesBeside = d.name.rfind("openbox", 0) == 0;
  // weston frames an undecorated X window in a 32-pixel margin it draws a shadow in.
  if (d.name == "weston-xwayland") {
    d.shadow = 32;
    d.linger = 1000;
    d.caption = 27;
  }
  return d;
}

}  // namespace

const Desktop& ThisDesktop() {
  static const Desktop desktop = Make();
  return desktop;
}

int DeviceEdge(int v, double ratio) { return static_cast<int>(std::lround(v * ratio)); }

int LogicalOf(int d, double ratio) {
  // Edges round, so the floor can fall short: at ratio 1.25, d = 1 gives 0, but DeviceEdge(1) is
  // already 1, so the second loop steps up to 1.
  int v = static_cast<int>(std::floor(d / ratio));
  while (DeviceEdge(v, ratio) > d) --v;
  while (DeviceEdge(v + 1, ratio) <= d) ++v;
  return v;
}

}  // namespace e2e
