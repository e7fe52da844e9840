# openbox with the picom compositor: windows are drawn from their ARGB contents.
. "$RGN_DESKTOP_DIR/openbox.sh"
desktop_up() {
  export DISPLAY=:1
  desktop_xvfb "$DISPLAY"
  desktop_openbox
  # No shadows, fading or blur, so that what is on screen is exactly the windows.
  picom --backend xrender --no-fading-openclose --shadow-radius 0 --no-vsync \
    --config /dev/null >&9 2>&1 &
  local pid=$!
  desktop_wait "picom" desktop_compositor_ready "$pid"
}
# A compositing manager owns the selection _NET_WM_CM_S0 once it draws the screen.
desktop_compositor_ready() {
  kill -0 "$1" 2>/dev/null || desktop_fail "picom ended at start (log: $DESKTOP_LOG)"
  "$RGN_DESKTOP_PROBE" x-owner _NET_WM_CM_S0
}
