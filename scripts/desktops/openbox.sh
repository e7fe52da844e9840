# An X server with openbox, a reparenting window manager that decorates and places windows.
# A full HD screen, as most people have: room for the preview beside the main window.
DESKTOP_W=1920
DESKTOP_H=1080
desktop_up() {
  export DISPLAY=:1
  desktop_xvfb "$DISPLAY"
  desktop_openbox
}
desktop_openbox() {
  xsetroot -solid '#3a6ea5'
  openbox --sm-disable >&9 2>&1 &
  local pid=$!
  # openbox is ready once it owns the window manager selection of screen 0 and has
  # named itself on the root window (done at the end of its start).
  desktop_wait "openbox" desktop_wm_ready "$pid" openbox
}
desktop_wm_ready() {
  kill -0 "$1" 2>/dev/null || desktop_fail "$2 ended at start (log: $DESKTOP_LOG)"
  "$RGN_DESKTOP_PROBE" x-owner WM_S0 && xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}
