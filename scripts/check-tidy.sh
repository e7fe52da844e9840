#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy over the tree's sources (the compile commands and
# header lists of a build made by ./test) and names every file with a finding. Results
# are kept per translation unit in BUILD/tidy-cache, so a second run checks only what
# changed (scripts/check-tidy.py says what a result depends on).
#   scripts/check-tidy.sh               every tracked .cpp file (a few minutes the first time)
#   scripts/check-tidy.sh --changed     the .cpp files changed against main
#   scripts/check-tidy.sh FILE...       only these
# RGN_TIDY_BUILD picks the build folder (default build/), RGN_JOBS the parallel jobs
# (default: every core).
set -euo pipefail
RGN_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$RGN_ROOT/scripts/setup.sh"
RGN_PACKAGES+=(clang-tidy-14 python3)
rgn_install_packages
cd "$RGN_ROOT"
build="${RGN_TIDY_BUILD:-$RGN_ROOT/build}"
# The header lists come from the last build: build first, so they are current.
if [ -f "$build/build.ninja" ]; then
  cmake --build "$build" -j"${RGN_JOBS:-$(nproc)}" >/dev/null
else
  rgn_build "$build" -DRGN_WERROR=ON
fi
files=()
if [ "${1:-}" = "--changed" ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=d main -- '*.cpp' | grep -v '^fuzz/'
    git ls-files --others --exclude-standard '*.cpp' | grep -v '^fuzz/')
  [ ${#files[@]} -gt 0 ] || { echo "tidy: no changed files"; exit 0; }
elif [ $# -gt 0 ]; then
  files=("$@")
fi
exec /usr/bin/python3 "$RGN_ROOT/scripts/check-tidy.py" --root "$RGN_ROOT" --build "$build" \
  --jobs "${RGN_JOBS:-$(nproc)}" "${files[@]}"
