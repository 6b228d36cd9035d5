#!/usr/bin/env bash
# Whole-process cost of a running clock: Tavro against xclock, on the same
# private X server (an Xvfb of its own; the desktop's DISPLAY is never used),
# one after the other in each of three rounds, for three cases: analog at
# 341x384 and at 1000x1000 against `xclock -update 1`, digital at 341x384
# against `xclock -digital -update 1`. For each program it prints the min
# and median over the rounds of: CPU seconds of the client and of the
# server while it runs, wakeups a second (voluntary context switches),
# resident, peak and proportional (shared pages divided among their users)
# memory, and the time from the start of the process to
# the first drawn clock on the screen.
#   bench/process/compare.sh [seconds]        (default 60; build first)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
rounds=3
tavro=${TAVRO:-$PWD/build/tavro}  # TAVRO=path measures another build
probe=$PWD/build/bench/process/first_draw
[ -x "$tavro" ] && [ -x "$probe" ] || { echo "build first: ./test.sh or cmake --build build"; exit 1; }
command -v xclock >/dev/null || { echo "xclock is missing (Debian: x11-apps)"; exit 1; }

tmp=$(mktemp -d)
cleanup() {
  [ -f "$tmp/servers" ] && kill $(cat "$tmp/servers") 2>/dev/null
  kill $(jobs -p) 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY

screen_w=1280 screen_h=1024
left=100 top=10  # where both programs' windows go (top left, X convention)

# start_server file: a private Xvfb; its display into file, its pid echoed
start_server() {
  exec {fd}>"$1.num"
  Xvfb -displayfd $fd -screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  local pid=$!
  exec {fd}>&-
  echo $pid >>"$tmp/servers"
  for _ in $(seq 100); do [ -s "$1.num" ] && break; sleep 0.05; done
  echo ":$(head -1 "$1.num")" >"$1"
  echo $pid
}

# A settings record with the frame at left/top, width x height, the mode's bits.
profile() {  # file mode width height
  local bits=$(( 0x11 )) cx=$3 cy=$4
  [ "$2" = digital ] && bits=$(( 0x21 ))
  local y=$(( screen_h - top - cy ))
  le16() { printf '%02x %02x ' $(( $1 & 255 )) $(( ($1 >> 8) & 255 )); }
  {
    echo "[TavroProgram 2.0]"
    printf 'Preferences=hex:01 00 02 00 0d 00 00 00 05 00 00 00 03 00 00 00 0b 00 00 00 00 00 00 00 00 00 '
    le16 $bits; le16 0; le16 $cy; le16 $cx; le16 $y; le16 $left
    echo "00 00 00 00 00 00 00 00"
  } >"$1"
}

# CPU time a process has had, in microseconds (the scheduler's own count,
# finer than the 10 ms ticks of /proc/PID/stat)
cpu_us() { awk '{ printf "%d", $1 / 1000 }' "/proc/$1/schedstat"; }
field() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

# run_one display server_pid name -- command...: one measured run; prints
# name first-ms client-cpu-s server-cpu-s wakeups/s rss-kB peak-kB pss-kB
run_one() {
  local display=$1 server=$2 name=$3; shift 4
  local out pid first
  # The probe looks at a pel near the window's lower left: the face's
  # background in both programs, never their hands.
  out=$(DISPLAY=$display "$probe" $((left + 30)) $((top + probe_dy)) -- "$@")
  first=$(sed -n 1p <<<"$out"); pid=$(sed -n 2p <<<"$out")
  sleep 2  # start-up is not what the rest measures
  local c0 s0 w0 c1 s1 w1 rss hwm
  c0=$(cpu_us $pid); s0=$(cpu_us $server); w0=$(field $pid voluntary_ctxt_switches)
  sleep "$seconds"
  c1=$(cpu_us $pid); s1=$(cpu_us $server); w1=$(field $pid voluntary_ctxt_switches)
  rss=$(field $pid VmRSS); hwm=$(field $pid VmHWM)
  # the process's share of the pages it has in common with others
  pss=$(awk '$1 == "Pss:" { print $2 }' "/proc/$pid/smaps_rollup")
  kill $pid; wait $pid 2>/dev/null || true
  awk -v n="$name" -v f="$first" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v w=$((w1 - w0)) \
      -v t="$seconds" -v r="$rss" -v h="$hwm" -v p="$pss" \
      'BEGIN { printf "%s %s %.4f %.4f %.2f %d %d %d\n", n, f, c / 1e6, s / 1e6, w / t, r, h, p }'
}

# case name mode width height xclock-args...
run_case() {
  local label=$1 mode=$2 w=$3 h=$4; shift 4
  local server display
  server=$(start_server "$tmp/$label.display"); display=$(cat "$tmp/$label.display")
  profile "$tmp/$label.ini" "$mode" "$w" "$h"
  probe_dy=$((h - 30))
  for _ in $(seq $rounds); do
    cp "$tmp/$label.ini" "$tmp/$label.run.ini"
    USER_INI=$tmp/$label.run.ini TAVRO_DEVICE=x11 run_one "$display" "$server" tavro -- "$tavro"
    run_one "$display" "$server" xclock -- xclock -update 1 -geometry ${w}x${h}+${left}+${top} "$@"
  done >"$tmp/$label.runs"
  kill $server; wait $server 2>/dev/null || true
}

run_case analog-341x384 analog 341 384 &
run_case analog-1000x1000 analog 1000 1000 &
run_case digital-341x384 digital 341 384 -digital &
wait

# min and median of each column per program, and Tavro's medians against xclock's
[ -n "${KEEP_RUNS:-}" ] && cat "$tmp"/*.runs  # each run, as measured
for label in analog-341x384 analog-1000x1000 digital-341x384; do
  echo "== $label, $rounds rounds of $seconds s (min / median)"
  awk '
    function sortnum(a, n,   i, j, v) { for (i = 2; i <= n; i++) { v = a[i]; for (j = i - 1; j >= 1 && a[j] > v; j--) a[j + 1] = a[j]; a[j + 1] = v } }
    { n[$1]++; for (k = 2; k <= 8; k++) v[$1, k, n[$1]] = $k }
    END {
      split("first-draw-ms client-cpu-s server-cpu-s wakeups/s rss-kB peak-kB pss-kB", names, " ")
      printf "%-14s %20s %20s %12s\n", "", "tavro", "xclock", "tavro/xclock"
      for (k = 2; k <= 8; k++) {
        for (p in n) { m = n[p]; for (i = 1; i <= m; i++) a[i] = v[p, k, i]; sortnum(a, m); lo[p] = a[1]; med[p] = a[int((m + 1) / 2)] }
        printf "%-14s %9s / %-9s %9s / %-9s %12.2f\n", names[k - 1], lo["tavro"], med["tavro"], lo["xclock"], med["xclock"], (med["xclock"] > 0 ? med["tavro"] / med["xclock"] : 0)
      }
      for (p in n) { m = n[p]; for (i = 1; i <= m; i++) a[i] = v[p, 3, i] + v[p, 4, i]; sortnum(a, m); tot[p] = a[int((m + 1) / 2)] }
      printf "%-14s %9s   %-9.4f %9s   %-9.4f %12.2f\n", "client+server", "", tot["tavro"], "", tot["xclock"], (tot["xclock"] > 0 ? tot["tavro"] / tot["xclock"] : 0)
    }' "$tmp/$label.runs"
done
