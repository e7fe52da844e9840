#!/usr/bin/env bash
# Which screen ./run shows a window on. Sourced after scripts/setup.sh (rgn_start_xvfb).
#
# A DISPLAY can name an X server that has gone (an ssh session's forwarding that was
# closed, a desktop that was logged out); Qt then aborts. So the display is asked first,
# and one that does not answer counts as none.

# True when the X server named by $DISPLAY answers within ten seconds (a server that has
# gone refuses at once; a loaded machine can take seconds to answer).
rgn_display_answers() {
  [ -n "${DISPLAY:-}" ] || return 1
  if command -v xdpyinfo >/dev/null 2>&1; then
    timeout 10 xdpyinfo >/dev/null 2>&1
    return
  fi
  # Without the X tools (before the install): a local display needs its socket.
  case $DISPLAY in
    :* | unix:*)
      local n=${DISPLAY#*:}
      [ -S "/tmp/.X11-unix/X${n%%.*}" ]
      ;;
    *) return 0 ;;
  esac
}

# True on a Wayland desktop without X: its socket is there and no DISPLAY is set.
rgn_wayland_only() {
  [ -z "${DISPLAY:-}" ] && [ -n "${WAYLAND_DISPLAY:-}" ] || return 1
  case $WAYLAND_DISPLAY in
    /*) [ -S "$WAYLAND_DISPLAY" ] ;;
    *) [ -S "${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$WAYLAND_DISPLAY" ] ;;
  esac
}

# Uses the display the session names when it answers (RGN_VIRTUAL=0); otherwise says so
# in one line, starts Xvfb and points DISPLAY at it (RGN_VIRTUAL=1).
rgn_choose_display() {
  RGN_VIRTUAL=0
  if rgn_display_answers || rgn_wayland_only; then
    return 0
  fi
  if [ -n "${DISPLAY:-}" ]; then
    echo "The display $DISPLAY does not answer (its X server has gone): starting the program on a virtual display (Xvfb)."
  else
    echo "No display found: starting the program on a virtual display (Xvfb)."
  fi
  RGN_VIRTUAL=1
  rgn_start_xvfb
}
