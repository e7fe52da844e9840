#!/usr/bin/env bash
# Line and branch coverage of the .rgp reader and the scan (per kernel file) from their
# unit tests, with gcov/lcov in build-coverage/ (CMake preset "coverage").
#   scripts/coverage.sh                 summary per file of rgnfile/ and scan/
#   scripts/coverage.sh --html DIR      also an HTML report in DIR
# Further tests can be named with RGN_COVERAGE_TESTS="rgnfile_test scan_test ...".
set -euo pipefail
RGN_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$RGN_ROOT/scripts/setup.sh"
RGN_PACKAGES+=(lcov)
rgn_install_packages

build="$RGN_ROOT/build-coverage"
tests=(${RGN_COVERAGE_TESTS:-rgnfile_test scan_test})
cmake --preset coverage -S "$RGN_ROOT" >/dev/null
cmake --build "$build" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target "${tests[@]}" >/dev/null
lcov --quiet --zerocounters --directory "$build"
regex=$(IFS='|'; echo "^(${tests[*]})\$")
(cd "$build" && ctest -R "$regex" >/dev/null) || { echo "a test failed" >&2; exit 1; }
info="$build/coverage.info"
lcov --quiet --capture --rc lcov_branch_coverage=1 --directory "$build" --output-file "$info.all"
lcov --quiet --rc lcov_branch_coverage=1 --extract "$info.all" \
  "$RGN_ROOT/rgnfile/*" "$RGN_ROOT/scan/*" --output-file "$info"
lcov --rc lcov_branch_coverage=1 --list "$info" | sed "s|$RGN_ROOT/||"
# Per kernel: each kernel is one translation unit (the SSE2 and AVX2 scans include the
# same body), so gcov on each object gives its own lines, body included.
echo
echo "Per kernel (lines / branches taken):"
for obj in scan/CMakeFiles/rgn_scan.dir/{PixelScan,ShapeChunkSse2,ShapeChunkAvx2,MergeRunsSse2,MergeRunsAvx2}.cpp \
           rgnfile/CMakeFiles/rgn_rgnfile.dir/{RgpReader,RgpLineKernel}.cpp; do
  (cd "$build" && gcov -n -b -o "$obj.gcda" "$obj.o" 2>/dev/null) | awk -v root="$RGN_ROOT/" -v obj="${obj##*/}" '
    /^File / { f = $2; gsub(/\x27/, "", f); keep = (index(f, root) == 1 && f !~ /\.h$/); sub(root, "", f) }
    keep && /^Lines executed/ { split($0, a, ":"); lines = a[2] }
    keep && /^Taken at least once/ { split($0, a, ":"); printf "  %-22s %-28s lines %-16s branches %s\n", obj, f, lines, a[2]; keep = 0 }
    keep && /^No branches/ { printf "  %-22s %-28s lines %-16s\n", obj, f, lines; keep = 0 }'
done
if [ "${1:-}" = "--html" ]; then
  genhtml --quiet --branch-coverage --output-directory "${2:?folder}" "$info"
  echo "HTML report: $2/index.html"
fi
