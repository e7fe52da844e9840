/*
 * Opens its own X connection, puts one screen-sized window on it and later reads button presses
 * from that connection's event queue. The constructor returns only once the server reports the
 * window viewable, and throws otherwise. Each query empties the queue, so an answer covers just
 * the time since the previous one.
 */
#include "tests/e2e/Witness.h"

#include "tests/e2e/E2e.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdexcept>
#include <thread>

namespace e2e {

Witness::Witness() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) throw std::runtime_error("the witness window cannot open $DISPLAY");
  const int screen = DefaultScreen(display_);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = 0x3A6EA5;
  // Without ButtonPressMask the server would offer a press to the parent window instead, and
  // Clicked would never see it.
  attributes.event_mask = ButtonPressMask | StructureNotifyMask;
  window_ = XCreateWindow(display_, RootWindow(display_, screen), 0, 0,
                          unsigned(DisplayWidth(display_, screen)),
                          unsigned(DisplayHeight(display_, screen)), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  // Set before the first map request, because a window manager reads the type when it starts
  // managing the window.
  const Atom type = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
  const Atom desktop = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
  XChangeProperty(display_, window_, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&desktop), 1);
  XStoreName(display_, window_, "witness");
  // A map request that reaches a window manager while it is still starting can be lost:
  // asked again every second.
  bool mapped = false;
  for (int attempt = 0; attempt < 10 && !mapped; ++attempt) {
    XMapWindow(display_, window_);
    XSync(display_, False);
    mapped = WaitUntil(
        [&] {
          XWindowAttributes a{};
          XGetWindowAttributes(display_, window_, &a);
          return a.map_state == IsViewable;
        },
        1s);
  }
  if (!mapped) throw std::runtime_error("the witness window did not come on screen");
  std::this_thread::sleep_for(200ms);
  // Throws away the events of the mapping and any early press, so the first call by a test starts
  // from an empty queue.
  Clicked();
}

Witness::~Witness() {
  XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

bool Witness::Clicked() {
  bool clicked = false;
  // The round trip brings events the server has already generated into the local queue, where
  // XPending counts them.
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == ButtonPress) clicked = true;
  }
  return clicked;
}

}  // namespace e2e
