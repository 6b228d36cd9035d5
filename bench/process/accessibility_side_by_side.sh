#!/usr/bin/env bash
# What the accessibility bridge costs a running clock, the two measured at
# the same time so that the shared machine's other load falls on both: the
# same build on two private Xvfbs, one client inside a session whose
# accessibility bus has the switch on (no reader listening), the other with
# no session bus at all; each client and its server pinned to a pair of
# cores; CPU from the scheduler's own count (/proc/PID/schedstat, in ns)
# over the same window, wakeups from the voluntary context switches.
#   bench/process/accessibility_side_by_side.sh [seconds [core-a core-b]]
#   (default 120, cores 11 and 13: the servers take the next core of each;
#   swap the cores for a second round)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-120}
core_a=${2:-11}
core_b=${3:-13}
tavro=${TAVRO:-$PWD/build/tavro}
[ -x "$tavro" ] || { echo "build first: ./test.sh or cmake --build build"; exit 1; }
source bench/process/accessibility_session.sh

tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY TAVRO_TIME AT_SPI_BUS_ADDRESS

# A private Xvfb on a core; its display number in the named file.
server() {
  exec {fd}>"$tmp/$2"
  taskset -c "$1" Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  exec {fd}>&-
  for _ in $(seq 100); do [ -s "$tmp/$2" ] && break; sleep 0.1; done
}
server $((core_a + 1)) display-a
server $((core_b + 1)) display-b
server_a=${pids[0]} server_b=${pids[1]}

# The session with an accessibility bus, its switch on.
accessibility_session "$tmp"

DISPLAY=:$(cat "$tmp/display-a") USER_INI=$tmp/a.ini taskset -c "$core_a" "$tavro" &
client_a=$!
pids+=("$client_a")
env -u DBUS_SESSION_BUS_ADDRESS DISPLAY=:$(cat "$tmp/display-b") USER_INI=$tmp/b.ini XDG_RUNTIME_DIR=$tmp/none \
  taskset -c "$core_b" "$tavro" &
client_b=$!
pids+=("$client_b")
sleep 5  # past the start-up, whose cost is the first-draw benchmark's

cpu() { awk '{print $1}' "/proc/$1/schedstat"; }
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }
rss() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
read -r ca0 sa0 cb0 sb0 wa0 wb0 < <(echo "$(cpu $client_a) $(cpu $server_a) $(cpu $client_b) $(cpu $server_b) $(switches $client_a) $(switches $client_b)")
sleep "$seconds"
read -r ca1 sa1 cb1 sb1 wa1 wb1 < <(echo "$(cpu $client_a) $(cpu $server_a) $(cpu $client_b) $(cpu $server_b) $(switches $client_a) $(switches $client_b)")
awk -v s="$seconds" -v ca=$((ca1 - ca0)) -v sa=$((sa1 - sa0)) -v cb=$((cb1 - cb0)) -v sb=$((sb1 - sb0)) \
    -v wa=$((wa1 - wa0)) -v wb=$((wb1 - wb0)) -v ra="$(rss $client_a)" -v rb="$(rss $client_b)" 'BEGIN {
  f = 60 / (s * 1e6)  # ns in the window -> ms a minute
  printf "%-12s %10s %10s %10s %10s %8s\n", "", "client", "server", "together", "wakeups/s", "rss-kB"
  printf "%-12s %10.2f %10.2f %10.2f %10.2f %8d\n", "bus on", ca * f, sa * f, (ca + sa) * f, wa / s, ra
  printf "%-12s %10.2f %10.2f %10.2f %10.2f %8d\n", "no bus", cb * f, sb * f, (cb + sb) * f, wb / s, rb
}'
