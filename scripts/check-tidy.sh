#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy over the tree's sources (the compile commands of a
# build made by ./test) and names every file with a finding.
#   scripts/check-tidy.sh               every tracked .cpp file (several minutes)
#   scripts/check-tidy.sh --changed     the .cpp files changed against main
#   scripts/check-tidy.sh FILE...       only these
# RGN_TIDY_BUILD picks the build folder (default build/).
set -euo pipefail
RGN_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$RGN_ROOT/scripts/setup.sh"
RGN_PACKAGES+=(clang-tidy-14)
rgn_install_packages
cd "$RGN_ROOT"
build="${RGN_TIDY_BUILD:-$RGN_ROOT/build}"
[ -f "$build/compile_commands.json" ] || rgn_build "$build" -DRGN_WERROR=ON
if [ "${1:-}" = "--changed" ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=d main -- '*.cpp'; git ls-files --others --exclude-standard '*.cpp')
elif [ $# -gt 0 ]; then
  files=("$@")
else
  # The fuzz targets are built by clang in build-fuzz/ only.
  mapfile -t files < <(git ls-files '*.cpp' | grep -v '^fuzz/')
fi
[ ${#files[@]} -gt 0 ] || { echo "tidy: no files"; exit 0; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
# gcc's LTO flags in the compile commands mean nothing to clang.
printf '%s\n' "${files[@]}" | xargs -P"$jobs" -I{} sh -c \
  'clang-tidy-14 -p "$1" --quiet --extra-arg=-Wno-ignored-optimization-argument \
     --extra-arg=-Wno-unknown-warning-option "$2" >"$3/$(echo "$2" | tr / _).log" 2>&1 || true' \
  _ "$build" {} "$out"
bad=0
for f in "${files[@]}"; do
  log="$out/$(echo "$f" | tr / _).log"
  if grep -qE '(warning|error):' "$log"; then
    echo "== $f"; grep -E '(warning|error):' "$log" | sed "s|$RGN_ROOT/||"
    bad=$((bad + 1))
  fi
done
if [ $bad -gt 0 ]; then
  echo "tidy: findings in $bad of ${#files[@]} files" >&2
  exit 1
fi
echo "tidy: ${#files[@]} files ok"
