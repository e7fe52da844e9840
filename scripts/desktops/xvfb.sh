# A bare X server, no window manager, at scale 1: the plainest desktop.
desktop_up() {
  export DISPLAY=:1
  desktop_xvfb "$DISPLAY"
}
