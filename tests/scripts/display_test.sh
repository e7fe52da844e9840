#!/usr/bin/env bash
# ./run's choice of display: a DISPLAY whose X server has gone counts as none (one line
# says so, and the program goes to a virtual display); no DISPLAY gives today's line; a
# display that answers is used as it is, silently.
# Usage: display_test.sh PROJECT_ROOT
set -euo pipefail
root=$1
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A display number with no server, no socket and no lock.
free=77
while [ -e /tmp/.X11-unix/X$free ] || [ -e /tmp/.X$free-lock ]; do free=$((free + 1)); done

# Runs rgn_choose_display twice in a fresh shell with DISPLAY as given ("-" for unset):
# the output of the first call, the display it chose and whether that answers, then the
# output of the second call on that display.
choose() {
  (
    if [ "$1" = - ]; then unset DISPLAY; else export DISPLAY=$1; fi
    unset WAYLAND_DISPLAY
    . "$root/scripts/setup.sh"
    . "$root/scripts/display.sh"
    rgn_choose_display
    echo "virtual=$RGN_VIRTUAL display=$DISPLAY"
    xdpyinfo >/dev/null 2>&1 && echo "answers" || echo "does not answer"
    first=$DISPLAY
    rgn_choose_display
    echo "again virtual=$RGN_VIRTUAL same=$([ "$DISPLAY" = "$first" ] && echo yes || echo no)"
  )
}

expect_fallback() {
  local given=$1 line=$2 out
  out=$(choose "$given")
  local lines
  mapfile -t lines <<<"$out"
  [ "${lines[0]}" = "$line" ] || fail "$given: first line is '${lines[0]}', not '$line'"
  case ${lines[1]} in
    "virtual=1 display=:"*) ;;
    *) fail "$given: no virtual display: ${lines[1]}" ;;
  esac
  [ "${lines[1]}" != "virtual=1 display=$given" ] || fail "$given: kept the stale display"
  [ "${lines[2]}" = answers ] || fail "$given: the virtual display does not answer"
  # On the virtual display, which answers, nothing more is said.
  [ "${lines[3]}" = "again virtual=0 same=yes" ] || fail "$given: second choice: ${lines[3]}"
  [ ${#lines[@]} -eq 4 ] || fail "$given: more than one line of notice: $out"
}

gone="(its X server has gone): starting the program on a virtual display (Xvfb)."
expect_fallback ":$free" "The display :$free does not answer $gone"
expect_fallback ":$free.0" "The display :$free.0 does not answer $gone"
# An ssh session's forwarded display after the session closed: nothing listens.
expect_fallback "localhost:$free.0" "The display localhost:$free.0 does not answer $gone"
expect_fallback - "No display found: starting the program on a virtual display (Xvfb)."

# The virtual display is gone again once the shell that started it has ended.
if [ -e "/tmp/.X11-unix/X$free" ]; then fail "a virtual display took the stale number"; fi

[ $failures -eq 0 ] && echo "all display choices right"
exit $((failures > 0))
