#!/usr/bin/env bash
# Builds the Debian package of a release build in build-release/ and checks it with
# scripts/check-package.sh (lintian, validators, a start from the menu entry's command).
#   scripts/package.sh     -> build-release/rgnform_<version>_<arch>.deb
set -euo pipefail
RGN_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$RGN_ROOT/scripts/setup.sh"
rgn_install_packages

build="${RGN_PACKAGE_BUILD:-$RGN_ROOT/build-release}"
# Debian's usual hardening flags (fortified calls, stack protector, read-only relocations).
cmake -S "$RGN_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRGN_WERROR=ON \
  -DRGN_TESTS=OFF -DRGN_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
  "-DCMAKE_EXE_LINKER_FLAGS=-Wl,-z,relro,-z,now" >/dev/null
cmake --build "$build" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target rgnform rgn_package_docs
exec "$RGN_ROOT/scripts/check-package.sh" "$build" "$build"
