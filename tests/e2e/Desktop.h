#pragma once
// The desktop a matrix test runs on ($RGN_DESKTOP, set by scripts/desktops/run) and what
// the program can and cannot do there.
#include <string>

namespace e2e {

struct Desktop {
  std::string name;            // as scripts/desktops names it; "" outside the matrix
  double ratio = 1;            // the device pixel ratio Qt paints at ($QT_SCALE_FACTOR)
  bool windowManager = false;  // windows get a frame and are placed by a manager
  bool nativeWayland = false;  // the program is a Wayland client, no X window to ask
  // Whether a click on a transparent pixel of the preview reaches what lies behind:
  // X servers honour the input shape; compositors that draw XWayland windows route
  // the pointer by the whole window.
  bool clickThrough = true;
  // Whether the test's own X window can lie behind the preview to catch that click.
  bool witness = true;
  // Whether the manager places a new window beside the others where there is room.
  bool placesBeside = false;
  // The band around a frameless X window in which the desktop draws a shadow.
  int shadow = 0;
  // How far outside an X window the desktop draws its frame, where the X server does
  // not tell (compositors drawing XWayland windows).
  int decoration = 0;
  // How long, in ms, a hidden X window can still be seen (and take clicks) after it is
  // unmapped: weston 10 leaves the surface up until XWayland lets go of it, a second on.
  int linger = 0;
  // The height of the caption the desktop draws above an X window's client area, where
  // a click raises the window; asked for where clicks go by whole windows and the
  // preview can lie over the main window's buttons (weston). 0: not used.
  int caption = 0;
};

// The desktop of this run, from the environment.
const Desktop& ThisDesktop();

// A logical window coordinate as a device pixel edge: round(v × ratio), halves away
// from zero, the one mapping the layer uses for every edge of a shaped window.
int DeviceEdge(int v, double ratio);
// The logical coordinate v whose device pixels [DeviceEdge(v), DeviceEdge(v + 1))
// hold device coordinate d.
int LogicalOf(int d, double ratio);

}  // namespace e2e
