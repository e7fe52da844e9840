#!/usr/bin/env bash
# Checks the tree's C++ files against .clang-format and names every file that differs.
#   scripts/check-style.sh              every tracked .cpp/.h/.inc file
#   scripts/check-style.sh FILE...      only these
#   scripts/check-style.sh --fix [FILE...]   reformat in place instead
# ./test runs it first: a file that differs fails the run.
set -euo pipefail
RGN_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$RGN_ROOT/scripts/setup.sh"
RGN_PACKAGES+=(clang-format-14)
rgn_install_packages
cd "$RGN_ROOT"
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; shift; fi
if [ $# -gt 0 ]; then files=("$@"); else mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.inc'); fi
if [ $fix = 1 ]; then
  clang-format-14 -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  clang-format-14 --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted: %s\n' "${bad[@]}" >&2
  echo "${#bad[@]} of ${#files[@]} files differ from .clang-format (scripts/check-style.sh --fix FILE)" >&2
  exit 1
fi
echo "style: ${#files[@]} files ok"
