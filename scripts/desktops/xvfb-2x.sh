# A bare X server with Qt scaled to 2 (a 200 % desktop).
desktop_up() {
  export DISPLAY=:1 QT_SCALE_FACTOR=2
  desktop_xvfb "$DISPLAY"
}
