# weston 10 (desktop shell) with XWayland: the program is an X client of XWayland.
# weston runs on its X11 backend inside a private Xvfb, which gives it a real seat
# (its headless backend has none, and XWayland then fails at the first pointer event)
# and a screen to take screenshots from. Keyboard and mouse go to that outer Xvfb, so
# they reach the program through the compositor as a person's would.
desktop_up() {
  desktop_weston
  # XWayland starts at the first connection; root's clients are let in by the desktop user.
  export DISPLAY=:0
  desktop_wait "XWayland of weston" desktop_as_user xhost +si:localuser:root
  desktop_wait_x "$DISPLAY" "$DESKTOP_WESTON_PID" "XWayland of weston"
  # Qt would take the compositor natively when it sees WAYLAND_DISPLAY.
  export QT_QPA_PLATFORM=xcb
}

# Starts weston in the outer Xvfb :9 and waits until its shell has drawn the desktop.
desktop_weston() {
  desktop_runtime_dirs
  local outer=:9
  # A margin right and below weston's window, for the pointer to leave and enter it.
  DISPLAY=$outer desktop_xvfb "$outer" "$((DESKTOP_W + 8))x$((DESKTOP_H + 8))"
  cat >/tmp/weston.ini <<INI
[core]
idle-time=0
[shell]
background-color=0xff3a6ea5
locking=false
# No panel: its clock would change the screen between two shots, its launcher start a terminal.
panel-position=none
animation=none
close-animation=none
startup-animation=none
INI
  # RGN_WESTON_ARGS: more arguments for weston, e.g. --logger-scopes=log,xwm-wm-x11 to
  # log what its X window manager sees (in the desktop's log).
  DISPLAY=$outer XDG_RUNTIME_DIR=$DESKTOP_USER_RUNTIME \
    desktop_as_user weston --backend=x11-backend.so --use-pixman --xwayland \
    --width="$DESKTOP_W" --height="$DESKTOP_H" --socket=wayland-1 --config=/tmp/weston.ini \
    --idle-time=0 ${RGN_WESTON_ARGS:-} >&9 2>&1 &
  DESKTOP_WESTON_PID=$!
  export WAYLAND_DISPLAY=$DESKTOP_USER_RUNTIME/wayland-1
  desktop_wait_wayland "$WAYLAND_DISPLAY" "$DESKTOP_WESTON_PID" weston
  # weston follows the pointer only once it has entered its window.
  DISPLAY=$outer xdotool mousemove "$((DESKTOP_W + 4))" "$((DESKTOP_H + 4))" sleep 0.2 mousemove 1 1
  export RGN_INPUT_DISPLAY=$outer
  export RGN_SCREENSHOT="import -display $outer -window root png:-"
}
