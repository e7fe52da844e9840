# sway 1.7 headless (wlroots) with XWayland: the program is an X client of XWayland.
# wlroots draws X windows from their buffers and ignores their X SHAPE, so only the
# alpha outside the shape keeps it invisible. Screenshots with grim; keyboard and
# mouse through XTEST inside XWayland (a headless seat has no pointer of its own).
# sway tiles windows by default; here every window floats, as on a floating desktop.
desktop_up() {
  desktop_runtime_dirs
  cat >/tmp/sway.conf <<CONF
output HEADLESS-1 resolution ${DESKTOP_W}x${DESKTOP_H} position 0 0 bg #3a6ea5 solid_color
xwayland enable
for_window [title=".*"] floating enable
CONF
  chmod 644 /tmp/sway.conf
  # sway refuses to run as root.
  HOME=/tmp XDG_RUNTIME_DIR=$DESKTOP_USER_RUNTIME WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    desktop_as_user sway -c /tmp/sway.conf >&9 2>&1 &
  local pid=$!
  export WAYLAND_DISPLAY=$DESKTOP_USER_RUNTIME/wayland-1
  desktop_wait_wayland "$WAYLAND_DISPLAY" "$pid" sway
  # The private /tmp leaves XWayland the first display number. It starts at the first
  # connection; root's clients are let in by the desktop user.
  export DISPLAY=:0
  desktop_wait "XWayland of sway" desktop_as_user xhost +si:localuser:root
  desktop_wait_x "$DISPLAY" "$pid" "XWayland of sway"
  # Qt would take the compositor natively when it sees WAYLAND_DISPLAY.
  export QT_QPA_PLATFORM=xcb
  export RGN_SCREENSHOT="grim -t png -"
}
