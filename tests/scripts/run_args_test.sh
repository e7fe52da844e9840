#!/usr/bin/env bash
# ./run's words: arguments go to rgnform as they are, "dialogdemo" and "shaper" start
# the examples; with a display whose X server has gone, each window comes up on a
# virtual display and its screenshot is saved. Runs what the build made (no install).
# Usage: run_args_test.sh PROJECT_ROOT BUILD_DIR
set -euo pipefail
root=$1
export RGN_BUILD_DIR=$2 RGN_SKIP_SETUP=1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

free=77
while [ -e /tmp/.X11-unix/X$free ] || [ -e /tmp/.X$free-lock ]; do free=$((free + 1)); done
stale=":$free"
gone="The display $stale does not answer (its X server has gone): starting the program on a virtual display (Xvfb)."

# Arguments reach rgnform unchanged (blanks and all), with its output and exit status.
printf ' 1; 1; 2\r\n 2; 3; 1\r\n' >"$work/two runs.rgp"
direct=$("$RGN_BUILD_DIR/app/rgnform" info "$work/two runs.rgp" 2>&1) || fail "rgnform info failed: $direct"
through=$(DISPLAY=$stale "$root/run" info "$work/two runs.rgp" 2>/dev/null) || fail "./run info failed"
[ "$through" = "$direct" ] || fail "./run info printed '$through', rgnform '$direct'"
status=0
DISPLAY=$stale "$root/run" info "$work/missing.rgp" >/dev/null 2>&1 || status=$?
[ $status -ne 0 ] || fail "./run info on a missing file exited 0"

# Wrong shaper arguments: the usage, before anything is installed or built.
for args in "" "a b c"; do
  status=0
  # shellcheck disable=SC2086
  out=$(RGN_SKIP_SETUP= "$root/run" shaper $args 2>&1) || status=$?
  [ $status -eq 2 ] || fail "./run shaper $args exited $status"
  [ "$out" = "usage: ./run shaper FILE.rgp [BITMAP]" ] || fail "./run shaper $args said '$out'"
done

# Each window on the virtual display: the notice, then the screenshot's path.
check_window() {
  local name=$1 what=$2 size=$3
  shift 3
  local out lines
  out=$(DISPLAY=$stale "$root/run" "$@" 2>/dev/null) || fail "$name: ./run failed: $out"
  mapfile -t lines <<<"$out"
  [ "${lines[0]}" = "$gone" ] || fail "$name: first line '${lines[0]}'"
  [ "${lines[1]}" = "Screenshot of $what: $RGN_BUILD_DIR/screenshot.png" ] || fail "$name: '${lines[1]}'"
  local got
  got=$(identify -format '%wx%h' "$RGN_BUILD_DIR/screenshot.png" 2>/dev/null || echo none)
  [ -z "$size" ] || [ "$got" = "$size" ] || fail "$name: screenshot is $got, not $size"
}
check_window "main window" "the main window" 333x256
check_window "demo" "the demo window" 520x304 dialogdemo

# The shaper without BITMAP takes the bitmap beside the file: a red disc on white.
convert -size 40x30 xc:white -fill red -draw "circle 20,15 20,5" "BMP3:$work/disc.bmp"
"$RGN_BUILD_DIR/app/rgnform" scan "$work/disc.bmp" >/dev/null || fail "rgnform scan failed"
check_window "shaper" "the shaped window" "" shaper "$work/disc.rgp"
red=$(convert "$RGN_BUILD_DIR/screenshot.png" -fill black +opaque red -fill white -opaque red \
  -format '%[fx:mean>0]' info: 2>/dev/null || echo 0)
[ "$red" = 1 ] || fail "shaper: the screenshot shows no red disc"
rm -f "$RGN_BUILD_DIR/screenshot.png"

[ $failures -eq 0 ] && echo "./run passes its words on and falls back to Xvfb"
exit $((failures > 0))
