#!/usr/bin/env bash
# Whole-process cost of a running clock: Tavro against `xclock -update 1`, on
# the same X server, over the same time. Prints CPU seconds, wakeups
# (voluntary context switches) and peak resident memory of each.
#   bench/process/compare.sh [seconds]        (default 60; build first)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
tavro=build/tavro
[ -x "$tavro" ] || { echo "build first: ./test.sh or cmake --build build"; exit 1; }

tmp=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$tmp"' EXIT

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do [ -e /tmp/.X11-unix/X$n ] || break; done
  Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  export DISPLAY=:$n
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

# cpu_seconds pid: user + system time of a live process
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ printf "%.3f", ($14 + $15) / hz }' "/proc/$1/stat"
}
field() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

measure() {
  local name=$1; shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 2  # start-up is not what is measured
  local cpu0 sw0
  cpu0=$(cpu_seconds $pid); sw0=$(field $pid voluntary_ctxt_switches)
  sleep "$seconds"
  local cpu1 sw1 hwm
  cpu1=$(cpu_seconds $pid); sw1=$(field $pid voluntary_ctxt_switches); hwm=$(field $pid VmHWM)
  kill $pid; wait $pid 2>/dev/null || true
  printf '%-10s %10.3f %10d %10d\n' "$name" "$(awk "BEGIN { print $cpu1 - $cpu0 }")" $((sw1 - sw0)) "$hwm"
}

printf 'over %s s\n%-10s %10s %10s %10s\n' "$seconds" program cpu-s wakeups peak-kB
USER_INI=$tmp/user.ini TAVRO_DEVICE=x11 measure tavro "$tavro"
measure xclock xclock -update 1
