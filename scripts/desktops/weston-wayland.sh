# weston 10 (desktop shell), the program a native Wayland client (Qt's wayland
# platform). Screenshots and input through the outer Xvfb as with weston-xwayland.
. "$RGN_DESKTOP_DIR/weston-xwayland.sh"
desktop_up() {
  desktop_weston
  export QT_QPA_PLATFORM=wayland
}
