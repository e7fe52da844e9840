#!/usr/bin/env bash
# Makes the Debian package of a built tree with CPack and checks it: lintian (no errors),
# desktop-file-validate, appstreamcli validate, and a start of the installed program from
# the menu entry's command (the .deb unpacked into a scratch root, its Exec= command run
# there on $DISPLAY, or on an Xvfb of its own, until the main window is up).
#   scripts/check-package.sh BUILD [OUTDIR]   the .deb goes to OUTDIR (default: a
#                                             temporary folder, removed afterwards)
# The test package_check runs it on the test build.
set -euo pipefail
RGN_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$RGN_ROOT/scripts/setup.sh"
build=$(cd "${1:?build folder}" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
out="${2:-$tmp/out}"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$tmp/cpack.log" 2>&1 \
  || { cat "$tmp/cpack.log" >&2; exit 1; }
deb=$(ls -t "$out"/rgnform_*.deb | head -n1)
echo "package: $deb"

status=0
# lintian: errors fail; warnings are shown.
if ! lintian --fail-on error "$deb"; then
  echo "lintian: errors in $deb" >&2; status=1
fi

root="$tmp/root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/org.rgnform.RgnForm.desktop"
desktop-file-validate "$desktop" || { echo "desktop-file-validate: $desktop" >&2; status=1; }
appstreamcli validate --no-net "$root/usr/share/metainfo/org.rgnform.RgnForm.metainfo.xml" \
  || { echo "appstreamcli validate failed" >&2; status=1; }

# The menu entry's command, run from the scratch root's bin folder as the menu would run
# it from PATH; the program is up once a window of that caption is mapped.
exec_cmd=$(sed -n 's/^Exec=//p' "$desktop" | head -n1)
[ -x "$root/usr/bin/${exec_cmd%% *}" ] || { echo "Exec=$exec_cmd: not in the package" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  rgn_start_xvfb
  trap 'kill $RGN_XVFB_PID 2>/dev/null || true; rm -rf "$tmp"' EXIT
fi
home=$(mktemp -d -p "$root")
PATH="$root/usr/bin:$PATH" HOME="$home" $exec_cmd >"$root/out.log" 2>&1 &
pid=$!
up=0
for _ in $(seq 100); do
  if xdotool search --all --pid "$pid" --name '^変形フォーム作成$' >/dev/null 2>&1; then
    up=1; break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ "$up" = 1 ]; then
  echo "menu entry command '$exec_cmd' starts the installed program"
else
  echo "menu entry command '$exec_cmd' did not bring up the main window" >&2
  cat "$root/out.log" >&2
  status=1
fi
exit $status
