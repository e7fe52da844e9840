# Helpers shared by the desktop scripts: waiting until a server takes connections,
# starting a process as the unprivileged desktop user, and the list of what to stop.
# Sourced by scripts/desktops/run inside the environment's private namespaces.

# Seconds to wait for a server to take connections before giving up.
DESKTOP_TIMEOUT=${RGN_DESKTOP_TIMEOUT:-30}
DESKTOP_W=1280
DESKTOP_H=1024
# The user that runs compositors that refuse root (sway) and owns their runtime folder.
DESKTOP_UID=65534

desktop_fail() {
  echo "desktop ${RGN_DESKTOP:-?}: $*" >&2
  exit 2
}

# desktop_wait WHAT CHECK...: runs CHECK every 0.1 s until it succeeds; fails with a
# message naming WHAT after $DESKTOP_TIMEOUT seconds, or at once when the server's
# process ($2 of desktop_wait_pid) has died.
desktop_wait() {
  local what=$1; shift
  local end=$((SECONDS + DESKTOP_TIMEOUT))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$end" ] || desktop_fail "$what does not accept connections after $DESKTOP_TIMEOUT s"
    sleep 0.1
  done
}

# desktop_wait_x DISPLAY PID WHAT: waits until the X server DISPLAY answers.
desktop_wait_x() {
  local display=$1 pid=$2 what=$3
  desktop_wait "$what (X display $display)" desktop_x_ready "$display" "$pid" "$what"
}
desktop_x_ready() {
  kill -0 "$2" 2>/dev/null || desktop_fail "$3 ended before it accepted connections (log: $DESKTOP_LOG)"
  xdpyinfo -display "$1"
}

# desktop_wait_wayland SOCKET PID WHAT: waits until the compositor's socket (a full
# path) takes a client.
desktop_wait_wayland() {
  desktop_wait "$3 (Wayland socket $1)" desktop_wayland_ready "$1" "$2" "$3"
}
desktop_wayland_ready() {
  kill -0 "$2" 2>/dev/null || desktop_fail "$3 ended before it accepted connections (log: $DESKTOP_LOG)"
  [ -S "$1" ] && WAYLAND_DISPLAY=$1 "$RGN_DESKTOP_PROBE" wayland
}

# desktop_xvfb DISPLAY [SIZE]: a plain Xvfb on DISPLAY; waits until it answers.
desktop_xvfb() {
  local size=${2:-${DESKTOP_W}x${DESKTOP_H}}
  Xvfb "$1" -screen 0 "${size}x24" -nolisten tcp -noreset >&9 2>&1 &
  local pid=$!
  desktop_wait_x "$1" "$pid" Xvfb
}

# Runtime folders as a login makes them: DESKTOP_USER_RUNTIME for the desktop user's
# compositor, XDG_RUNTIME_DIR for root's clients (Qt wants one of its own user's);
# clients reach the compositor by the socket's full path in WAYLAND_DISPLAY.
desktop_runtime_dirs() {
  DESKTOP_USER_RUNTIME=/tmp/runtime-desktop
  export XDG_RUNTIME_DIR=/tmp/runtime-root
  mkdir -p "$DESKTOP_USER_RUNTIME" "$XDG_RUNTIME_DIR"
  chown "$DESKTOP_UID:$DESKTOP_UID" "$DESKTOP_USER_RUNTIME"
  chmod 700 "$DESKTOP_USER_RUNTIME" "$XDG_RUNTIME_DIR"
}

# desktop_as_user COMMAND...: runs COMMAND as the unprivileged desktop user.
desktop_as_user() {
  setpriv --reuid "$DESKTOP_UID" --regid "$DESKTOP_UID" --clear-groups -- "$@"
}
