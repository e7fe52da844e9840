#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when missing.
# Sourced by ./run and ./test; works as root or through sudo.
set -euo pipefail

RGN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6printsupport6 qt6-gtk-platformtheme
  libx11-dev libxext-dev libxcb-shape0-dev libx11-xcb-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  fonts-ipafont-gothic qt6-translations-l10n
  xvfb xauth xdotool x11-utils imagemagick
  lintian desktop-file-utils appstream dpkg-dev
  libxcb-res0-dev libxcb-xtest0-dev
  libcli11-dev nlohmann-json3-dev libpng-dev x11-apps librsvg2-bin
  xdg-utils
  openbox picom sway grim xwayland weston qt6-wayland x11-xserver-utils libwayland-dev
)

rgn_missing_packages() {
  local p missing=()
  for p in "${RGN_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

# Turns apt-get's output into one line per stage and one per package: what is
# fetched (with its size) and what is set up, counted against the packages to install,
# so a long first install shows where it is. Other lines are dropped; apt's errors and
# warnings go to stderr and pass untouched.
rgn_apt_progress() {
  # A shell loop rather than awk: mawk reads a pipe in blocks, which would hold the
  # lines back until apt has finished.
  local line total=0 fetched=0 setup=0 width=1 size f
  while IFS= read -r line; do
    case $line in
      *" newly installed, "*)
        read -ra f <<<"$line"
        total=$((f[0] + f[2]))
        width=${#total}
        echo "  ${f[2]} packages to install, ${f[0]} to upgrade"
        ;;
      "Need to get "*)
        line=${line#Need to get }
        echo "  Downloading ${line% of archives.}"
        ;;
      Get:[0-9]*)
        read -ra f <<<"$line"
        fetched=$((fetched + 1))
        size=${line##*[}
        printf '  [%*d/%d] fetched %s %s (%s)\n' "$width" "$fetched" "$total" "${f[4]}" "${f[6]}" "${size%]*}"
        ;;
      "Fetched "*)
        echo "  $line"
        echo "  Unpacking and setting up"
        ;;
      "Setting up "*)
        read -ra f <<<"$line"
        setup=$((setup + 1))
        printf '  [%*d/%d] set up %s\n' "$width" "$setup" "$total" "${f[2]%%:*}"
        ;;
    esac
  done
}

rgn_install_packages() {
  local missing
  missing=$(rgn_missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: $missing" >&2; exit 1; }
    sudo="sudo"
  fi
  echo "Updating the package lists (apt-get update)"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q | sed -u 's/^/  /'
  echo "Downloading and installing the packages and what they need (apt-get install)"
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing |
    rgn_apt_progress
  echo "Packages installed."
}

# rgn_build DIR [cmake options...]: configures and builds everything in DIR.
rgn_build() {
  local dir=$1; shift
  cmake -S "$RGN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"${RGN_JOBS:-$(nproc)}"
}

# rgn_build_target DIR TARGET: configures DIR and builds only TARGET and what it needs.
rgn_build_target() {
  cmake -S "$RGN_ROOT" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$1" -j"$(nproc)" --target "$2"
}

# Starts Xvfb on a free display number and exports DISPLAY once the server takes
# connections; stops it when the shell exits. Xvfb picks the number itself (-displayfd),
# so two test runs never race for one; a server that does not answer within
# RGN_DISPLAY_TIMEOUT seconds (30) is a clear failure, not a later "cannot connect".
# -noreset: by default the server resets when its last client leaves, and a client that
# connects during that reset is turned away ("could not connect to display"); tests
# start and end programs all the time, so one would now and then fail to start.
rgn_start_xvfb() {
  local numfile n=""
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
  RGN_XVFB_PID=$!
  trap 'kill $RGN_XVFB_PID 2>/dev/null || true' EXIT
  local end=$((SECONDS + ${RGN_DISPLAY_TIMEOUT:-30}))
  while [ "$SECONDS" -lt "$end" ] && kill -0 "$RGN_XVFB_PID" 2>/dev/null; do
    n=$(tr -dc 0-9 <"$numfile")
    [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1 && break
    n=""
    sleep 0.1
  done
  rm -f "$numfile"
  if [ -z "$n" ]; then
    echo "Could not start Xvfb: no display took connections within ${RGN_DISPLAY_TIMEOUT:-30} s" >&2
    return 1
  fi
  export DISPLAY=":$n"
}
