#!/usr/bin/env bash
# Whole-process cost of a running clock: Tavro against xclock and against
# the floor (process/floor: a client that wakes once a second and has the
# server draw the second hand's two lines by inversion; the least a ticking
# second hand can cost, a reference and not a clock). Every case has a
# private X server of its own (an Xvfb; the desktop's DISPLAY is never
# used) and, with the programs it measures, is pinned (taskset) to two cores
# of its own; the cases run side by side, the programs of a case one after
# the other in each of three rounds:
#   analog 200x200, 341x384, 1000x1000 and 1600x1600 against `xclock -update 1`;
#   digital 341x384 against `xclock -digital -update 1`, and against it with a
#   face font whose digits are as tall as Tavro's (170 pels: DejaVu Sans at
#   233 pels, which shows only the start of xclock's line in that window).
# For each program it prints the min and median over the rounds of: CPU of
# the client and of the server while it runs (the scheduler's own count, in
# ms a minute), wakeups a second (voluntary context switches), resident,
# peak and proportional (shared pages divided among their users) memory,
# and the time to the first drawn clock (process/first_draw: from the fork
# of the program to the first read of one pel of the face's background, by
# 1x1 GetImage as fast as the server answers, that is no longer the empty
# screen's black). Then, from one more run of Tavro with TAVRO_TRACE=1,
# the pels an ordinary tick sends (the device's own count of what it asks
# the server to copy) and changes (process/tick_pels: the screen read back
# five times a second by another client, pels that differ), medians over
# the run's ticks.
#   bench/process/compare.sh [seconds]        (default 60; build first)
#   KEEP_RUNS=1 also prints every run as measured; ROUNDS=n and
#   PEL_SECONDS=n shorten a trial; DEPTH=16 (15, 30, 8) gives every server
#   a screen of that depth instead of 24 bits; CASES="analog-341x384 ..."
#   runs those cases only, FIRST_CORE=n pins them from core n on (beside
#   another comparison).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
rounds=${ROUNDS:-3}
pel_seconds=${PEL_SECONDS:-20}
depth=${DEPTH:-24}
tavro=${TAVRO:-$PWD/build/tavro}  # TAVRO=path measures another build
bin=$PWD/build/bench/process
for tool in "$tavro" "$bin/first_draw" "$bin/floor" "$bin/tick_pels"; do
  [ -x "$tool" ] || { echo "build first: ./test.sh or cmake --build build ($tool is missing)"; exit 1; }
done
command -v xclock >/dev/null || { echo "xclock is missing (Debian: x11-apps)"; exit 1; }
command -v taskset >/dev/null || { echo "taskset is missing (Debian: util-linux)"; exit 1; }

tmp=$(mktemp -d)
cleanup() {
  # What already ended is no failure: the comparison's result stands.
  [ -f "$tmp/servers" ] && kill $(cat "$tmp/servers") 2>/dev/null || true
  [ -z "$(jobs -p)" ] || kill $(jobs -p) 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY

screen_w=1920 screen_h=1800
left=100 top=10  # where every program's window goes (top left, X convention)
tall_face='DejaVu Sans:pixelsize=233'

# start_server file cores: a private Xvfb; its display into file, its pid echoed
start_server() {
  exec {fd}>"$1.num"
  taskset -c "$2" Xvfb -displayfd $fd -screen 0 ${screen_w}x${screen_h}x${depth} -nolisten tcp -noreset >/dev/null 2>&1 &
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

# run_one display server_pid cores name -- command...: one measured run;
# prints name first-ms client-ms/min server-ms/min wakeups/s rss-kB peak-kB pss-kB
run_one() {
  local display=$1 server=$2 cores=$3 name=$4; shift 5
  local out pid first
  # The probe looks at a pel near the window's lower left: the face's
  # background in every program, never a hand.
  out=$(DISPLAY=$display taskset -c "$cores" "$bin/first_draw" $((left + 30)) $((top + probe_dy)) -- "$@")
  first=$(sed -n 1p <<<"$out"); pid=$(sed -n 2p <<<"$out")
  sleep 2  # start-up is not what the rest measures
  local c0 s0 w0 c1 s1 w1 rss hwm pss
  c0=$(cpu_us $pid); s0=$(cpu_us $server); w0=$(field $pid voluntary_ctxt_switches)
  sleep "$seconds"
  c1=$(cpu_us $pid); s1=$(cpu_us $server); w1=$(field $pid voluntary_ctxt_switches)
  rss=$(field $pid VmRSS); hwm=$(field $pid VmHWM)
  # the process's share of the pages it has in common with others
  pss=$(awk '$1 == "Pss:" { print $2 }' "/proc/$pid/smaps_rollup")
  kill $pid; wait $pid 2>/dev/null || true
  awk -v n="$name" -v f="$first" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v w=$((w1 - w0)) \
      -v t="$seconds" -v r="$rss" -v h="$hwm" -v p="$pss" \
      'BEGIN { printf "%s %s %.2f %.2f %.2f %d %d %d\n", n, f, c / 1e3 * 60 / t, s / 1e3 * 60 / t, w / t, r, h, p }'
}

# pels_round display cores width height ini: Tavro traced while tick_pels
# watches its window; prints "pels sent changed" (medians per tick)
pels_round() {
  local display=$1 cores=$2 w=$3 h=$4 ini=$5 pid
  USER_INI=$ini TAVRO_DEVICE=x11 TAVRO_TRACE=1 DISPLAY=$display taskset -c "$cores" "$tavro" \
    2>"$ini.trace" >/dev/null &
  pid=$!
  sleep 2
  local skip
  skip=$(wc -l <"$ini.trace")  # the start-up's presents
  DISPLAY=$display taskset -c "$cores" "$bin/tick_pels" $left $top "$w" "$h" $pel_seconds >"$ini.changed"
  kill $pid; wait $pid 2>/dev/null || true
  median() { sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : 0 }'; }
  local sent changed
  sent=$(tail -n +$((skip + 1)) "$ini.trace" | awk '$1 == "present" { print $(NF - 1) }' | median)
  changed=$(median <"$ini.changed")
  echo "pels $sent $changed"
}

# case label cores mode width height: every contender, then the pels
run_case() {
  local label=$1 cores=$2 mode=$3 w=$4 h=$5
  local server display geometry=${w}x${h}+${left}+${top}
  server=$(start_server "$tmp/$label.display" "$cores"); display=$(cat "$tmp/$label.display")
  profile "$tmp/$label.ini" "$mode" "$w" "$h"
  probe_dy=$((h - 30))
  for _ in $(seq $rounds); do
    cp "$tmp/$label.ini" "$tmp/$label.run.ini"
    USER_INI=$tmp/$label.run.ini TAVRO_DEVICE=x11 run_one "$display" "$server" "$cores" tavro -- "$tavro"
    if [ "$mode" = digital ]; then
      run_one "$display" "$server" "$cores" xclock -- xclock -digital -update 1 -geometry "$geometry"
      run_one "$display" "$server" "$cores" xclock-tall -- xclock -digital -update 1 -face "$tall_face" -geometry "$geometry"
    else
      run_one "$display" "$server" "$cores" xclock -- xclock -update 1 -geometry "$geometry"
    fi
    run_one "$display" "$server" "$cores" floor -- "$bin/floor" "$geometry"
  done >"$tmp/$label.runs"
  cp "$tmp/$label.ini" "$tmp/$label.run.ini"
  pels_round "$display" "$cores" "$w" "$h" "$tmp/$label.run.ini" >>"$tmp/$label.runs"
  kill $server; wait $server 2>/dev/null || true
}

cases=(${CASES:-analog-200x200 analog-341x384 analog-1000x1000 analog-1600x1600 digital-341x384})
first_core=${FIRST_CORE:-0}
cpus=$(nproc)
i=0
for label in "${cases[@]}"; do
  mode=${label%%-*} size=${label#*-}
  cores="$(( (first_core + 2 * i) % cpus )),$(( (first_core + 2 * i + 1) % cpus ))"
  run_case "$label" "$cores" "$mode" "${size%x*}" "${size#*x}" &
  i=$((i + 1))
done
wait

[ -n "${KEEP_RUNS:-}" ] && cat "$tmp"/*.runs  # each run, as measured
for label in "${cases[@]}"; do
  echo "== $label at depth $depth, $rounds rounds of $seconds s (min / median; CPU in ms a minute)"
  awk '
    function sortnum(a, n,   i, j, v) { for (i = 2; i <= n; i++) { v = a[i]; for (j = i - 1; j >= 1 && a[j] > v; j--) a[j + 1] = a[j]; a[j + 1] = v } }
    function med(p, k,   i, m) { m = n[p]; for (i = 1; i <= m; i++) a[i] = v[p, k, i]; sortnum(a, m); lo = a[1]; return a[int((m + 1) / 2)] }
    $1 == "pels" { sent = $2; changed = $3; next }
    { if (!($1 in n)) order[++programs] = $1; n[$1]++; for (k = 2; k <= 8; k++) v[$1, k, n[$1]] = $k; v[$1, 9, n[$1]] = $3 + $4 }
    END {
      split("first-draw-ms client-cpu server-cpu wakeups/s rss-kB peak-kB pss-kB client+server", names, " ")
      printf "%-14s", ""
      for (q = 1; q <= programs; q++) printf " %21s", order[q]
      for (q = 2; q <= programs; q++) printf " %18s", "tavro/" order[q]
      printf "\n"
      for (k = 2; k <= 9; k++) {
        printf "%-14s", names[k - 1]
        for (q = 1; q <= programs; q++) { m = med(order[q], k); printf " %10s / %-8s", lo, m; mid[order[q]] = m }
        for (q = 2; q <= programs; q++) printf " %18.2f", (mid[order[q]] > 0 ? mid["tavro"] / mid[order[q]] : 0)
        printf "\n"
      }
      printf "tavro pels per ordinary tick: %d sent, %d changed (%.2fx)\n", sent, changed, (changed > 0 ? sent / changed : 0)
    }' "$tmp/$label.runs"
done
