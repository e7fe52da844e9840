#pragma once
// A window of the test's own that covers the screen under every other window and
// records the clicks that reach it: what lies behind a shaped window, so that a click
// through a hole in the shape can be seen to arrive.

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's name behind Display

namespace e2e {

class Witness {
 public:
  // Maps the window (a desktop-type window, which window managers keep at the bottom
  // and leave out of their placement) and waits until it is on screen.
  Witness();
  ~Witness();
  Witness(const Witness&) = delete;
  Witness& operator=(const Witness&) = delete;

  // Whether a button press has reached the window since the last call.
  bool Clicked();

 private:
  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
};

}  // namespace e2e
