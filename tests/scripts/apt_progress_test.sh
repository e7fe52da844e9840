#!/usr/bin/env bash
# The install's progress: apt-get's output (as it prints it to a pipe) becomes one line
# per stage and one per package, counted against the packages to install.
# Usage: apt_progress_test.sh PROJECT_ROOT
set -euo pipefail
root=$1
. "$root/scripts/setup.sh"

apt_output='Reading package lists...
Building dependency tree...
Reading state information...
The following NEW packages will be installed:
  fonts-ipafont-gothic libfoo1 xdotool
0 upgraded, 12 newly installed, 0 to remove and 3 not upgraded.
Need to get 1,234 kB of archives.
After this operation, 5,678 kB of additional disk space will be used.
Get:1 http://deb.debian.org/debian trixie/main amd64 libfoo1 amd64 1.2-3 [123 kB]
Get:2 http://deb.debian.org/debian trixie/main all fonts-ipafont-gothic all 00303-23 [3,500 kB]
Fetched 1,234 kB in 0s (12.3 MB/s)
Selecting previously unselected package libfoo1:amd64.
(Reading database ... 12345 files and directories currently installed.)
Preparing to unpack .../libfoo1_1.2-3_amd64.deb ...
Unpacking libfoo1:amd64 (1.2-3) ...
Setting up libfoo1:amd64 (1.2-3) ...
Setting up fonts-ipafont-gothic (00303-23) ...
Processing triggers for libc-bin (2.36-9) ...'

expected='  12 packages to install, 0 to upgrade
  Downloading 1,234 kB
  [ 1/12] fetched libfoo1 1.2-3 (123 kB)
  [ 2/12] fetched fonts-ipafont-gothic 00303-23 (3,500 kB)
  Fetched 1,234 kB in 0s (12.3 MB/s)
  Unpacking and setting up
  [ 1/12] set up libfoo1
  [ 2/12] set up fonts-ipafont-gothic'

got=$(rgn_apt_progress <<<"$apt_output")
if [ "$got" != "$expected" ]; then
  echo "FAIL: progress lines differ"
  diff <(echo "$expected") <(echo "$got") || true
  exit 1
fi

# The lines come as apt prints them, not at the end: the first shows before the input
# ends.
fifo=$(mktemp -u)
mkfifo "$fifo"
trap 'rm -f "$fifo"' EXIT
rgn_apt_progress <"$fifo" >"$fifo.out" &
filter=$!
exec 3>"$fifo"
echo "0 upgraded, 5 newly installed, 0 to remove and 0 not upgraded." >&3
for _ in $(seq 50); do
  [ -s "$fifo.out" ] && break
  sleep 0.1
done
first=$(cat "$fifo.out")
exec 3>&-
wait $filter
rm -f "$fifo.out"
if [ "$first" != "  5 packages to install, 0 to upgrade" ]; then
  echo "FAIL: the first line did not show while apt was still running: '$first'"
  exit 1
fi
echo "install progress lines right"
