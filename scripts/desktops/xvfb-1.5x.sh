# A bare X server with Qt scaled to 1.5: a fractional device pixel ratio.
desktop_up() {
  export DISPLAY=:1 QT_SCALE_FACTOR=1.5
  desktop_xvfb "$DISPLAY"
}
