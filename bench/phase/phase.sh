#!/usr/bin/env bash
# When each second reaches the screen: Tavro analog and digital beside
# `xclock -update 1` and `xclock -digital -update 1`, all four on one private
# X server (an Xvfb; the desktop's DISPLAY is never used), each client
# pinned (taskset) to a core of its own, watched by second_phase (damage,
# stamped with CLOCK_REALTIME) from a core of its own, the server on another; first idle, then with a
# busy loop on each client's core. Then STARTS successive starts of Tavro
# analog alone, each watched for START_SECONDS: the phase of each start.
#   bench/phase/phase.sh [idle-seconds [busy-seconds]]   (default 120 60; build first)
#   STARTS=n (default 5), START_SECONDS=n (default 20); CORES="a b c d e f"
#   the clients' four cores, the server's and the observer's (default 4-9);
#   RIG_PRIORITY=0 runs the server and the observer at the normal priority.
set -euo pipefail
cd "$(dirname "$0")/../.."
idle=${1:-120}
busy=${2:-60}
starts=${STARTS:-5}
start_seconds=${START_SECONDS:-20}
read -r -a cores <<<"${CORES:-4 5 6 7 8 9}"
tavro=${TAVRO:-$PWD/build/tavro}
observer=$PWD/build/bench/phase/second_phase
for tool in "$tavro" "$observer"; do
  [ -x "$tool" ] || { echo "build first: ./test.sh or cmake --build build ($tool is missing)"; exit 1; }
done
command -v xclock >/dev/null || { echo "xclock is missing (Debian: x11-apps)"; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# The server and the observer run at a real-time priority (RIG_PRIORITY=0:
# not), so that on a shared machine the other load delays neither: what is
# left is the clients' own phase.
rig=""
[ "${RIG_PRIORITY:-1}" != 0 ] && command -v chrt >/dev/null && rig="chrt -f 10"

tmp=$(mktemp -d)
pids=()
cleanup() {
  [ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY TZ TAVRO_TIME
side=300

# A settings record with the frame at x (top 10), side x side, the mode's bits.
profile() {  # file mode x
  local bits=$(( 0x11 ))
  [ "$2" = digital ] && bits=$(( 0x21 ))
  le16() { printf '%02x %02x ' $(( $1 & 255 )) $(( ($1 >> 8) & 255 )); }
  {
    echo "[TavroProgram 2.0]"
    printf 'Preferences=hex:01 00 02 00 0d 00 00 00 05 00 00 00 03 00 00 00 0b 00 00 00 00 00 00 00 00 00 '
    le16 $bits; le16 0; le16 $side; le16 $side; le16 $(( 1080 - 10 - side )); le16 "$3"
    echo "00 00 00 00 00 00 00 00"
  } >"$1"
}

exec {fd}>"$tmp/display"
$rig taskset -c "${cores[4]}" Xvfb -displayfd $fd -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
exec {fd}>&-
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -1 "$tmp/display")

# tavro_window mode x core: starts Tavro; echoes "pid window"
tavro_window() {
  profile "$tmp/$1.$2.ini" "$1" "$2"
  USER_INI=$tmp/$1.$2.ini TAVRO_DEVICE=x11 taskset -c "$3" "$tavro" >/dev/null 2>&1 &
  local pid=$!
  echo "$pid $(xdotool search --sync --onlyvisible --pid $pid | head -1)"
}
xclock_window() {  # name x core args...
  local name=$1 x=$2 core=$3; shift 3
  taskset -c "$core" xclock -name "$name" -geometry ${side}x${side}+$x+10 -update 1 "$@" >/dev/null 2>&1 &
  local pid=$!
  echo "$pid $(xdotool search --sync --onlyvisible --classname "$name" | head -1)"
}

read -r ta wa < <(tavro_window analog 10 "${cores[0]}")
read -r td wd < <(tavro_window digital 330 "${cores[1]}")
read -r xa xwa < <(xclock_window xclocka 650 "${cores[2]}")
read -r xd xwd < <(xclock_window xclockd 970 "${cores[3]}" -digital)
pids+=("$ta" "$td" "$xa" "$xd")
sleep 2  # start-up is not what is measured
watch=(tavro=$wa tavro-digital=$wd xclock=$xwa xclock-digital=$xwd)

echo "== idle, $idle s"
$rig taskset -c "${cores[5]}" "$observer" "$idle" "${watch[@]}"
echo "== a busy loop on each client's core, $busy s"
loops=()
for c in "${cores[@]:0:4}"; do
  taskset -c "$c" sh -c 'while :; do :; done' &
  loops+=($!)
done
pids+=("${loops[@]}")
$rig taskset -c "${cores[5]}" "$observer" "$busy" "${watch[@]}"
kill "${loops[@]}" "$ta" "$td" "$xa" "$xd"
wait "${loops[@]}" "$ta" "$td" "$xa" "$xd" 2>/dev/null || true

if [ "$starts" -gt 0 ]; then
  echo "== $starts successive starts of Tavro analog, $start_seconds s each (idle)"
  for i in $(seq "$starts"); do
    read -r ta wa < <(tavro_window analog 10 "${cores[0]}")
    pids+=("$ta")
    sleep 1
    $rig taskset -c "${cores[5]}" "$observer" "$start_seconds" "start-$i=$wa" | tail -n +2
    kill "$ta"; wait "$ta" 2>/dev/null || true
    sleep 0.$((RANDOM % 1000))  # the next start at another moment of the second
  done
fi
