#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each over its corpus
# in tests/data/fuzz/<target>/ and tests/data/fuzz/<target>_*/ once (a regression run:
# every kept input, no mutation). The <target>_*/ folders hold large inputs (pictures at
# the 1,000,000-pixel limit) that would slow the mutation runs down.
#   scripts/fuzz-regress.sh              regression run (CI)
#   scripts/fuzz-regress.sh --fuzz SECS  fuzz every target at once for SECS seconds;
#                                        new inputs go to fuzz-out/<target>/, crashes to
#                                        fuzz-out/<target>-crash-*, logs to fuzz-out/*.log
set -euo pipefail
RGN_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$RGN_ROOT/scripts/setup.sh"
# clang and its fuzzer runtime are needed only here.
RGN_PACKAGES+=(clang-14 libclang-rt-14-dev)
rgn_install_packages

targets=(rgp_reader_fuzz picture_fuzz region_fuzz)
build="$RGN_ROOT/build-fuzz"
corpus="$RGN_ROOT/tests/data/fuzz"
san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

cmake -S "$RGN_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DRGN_FUZZ=ON -DRGN_TESTS=OFF -DRGN_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $san" \
  -DCMAKE_EXE_LINKER_FLAGS="$san" >/dev/null
cmake --build "$build" -j"${RGN_JOBS:-$(nproc)}" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export TMPDIR=$tmp

if [ "${1:-}" = "--fuzz" ]; then
  secs=${2:?seconds}
  out="$RGN_ROOT/fuzz-out"
  mkdir -p "$out"
  pids=()
  for t in "${targets[@]}"; do
    mkdir -p "$out/$t"
    # New inputs go to the first folder; the kept corpus is only read.
    "$build/fuzz/$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$out/$t-" \
      "$out/$t" "$corpus/$t" >"$out/$t.log" 2>&1 &
    pids+=($!)
  done
  status=0
  for p in "${pids[@]}"; do wait "$p" || status=1; done
  for t in "${targets[@]}"; do
    echo "== $t"; grep -E '^stat::|ERROR|deadly|Test unit written' "$out/$t.log" || true
  done
  exit $status
fi

status=0
for t in "${targets[@]}"; do
  shopt -s nullglob
  dirs=("$corpus/$t" "$corpus/$t"_*)
  shopt -u nullglob
  n=$(find "${dirs[@]}" -type f | wc -l)
  if "$build/fuzz/$t" -runs=0 -max_total_time=30 -timeout=10 -rss_limit_mb=4096 \
       "${dirs[@]}" >"$tmp/$t.log" 2>&1; then
    echo "fuzz regression $t: $n inputs ok"
  else
    echo "fuzz regression $t: FAILED" >&2
    tail -n 60 "$tmp/$t.log" >&2
    status=1
  fi
done
exit $status
