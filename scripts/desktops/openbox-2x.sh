# openbox on a 4K screen with Qt scaled to 2: a 200 % desktop under a window manager.
. "$RGN_DESKTOP_DIR/openbox.sh"
DESKTOP_W=3840
DESKTOP_H=2160
desktop_up() {
  export DISPLAY=:1 QT_SCALE_FACTOR=2
  desktop_xvfb "$DISPLAY"
  desktop_openbox
}
