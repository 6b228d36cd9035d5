#!/usr/bin/env bash
# The clock seen from outside when the time it shows changes under it, on a
# private X server (an Xvfb; the desktop's DISPLAY and clock are never
# touched):
#   steps: the process's own wall clock stepped by +0.4 s, then by -2 h
#     (libfaketime with a timestamp file: one process's clock, though not the
#     kernel's timers, so there is no report of the step: it shows at the
#     next tick); second_phase --trace stamps every update against the
#     process's clock.
#   zone: the system's zone changed Berlin -> New York as timedatectl does it
#     (a new link renamed over /etc/localtime), with TZ unset and with
#     TZ=":/etc/localtime", in a private mount namespace with its own copy of
#     /etc bind-mounted over it; the delay from the rename to the update.
# After each change a fresh instance is started at the same time and
# zone and the two windows' clients are compared pel for pel (one screen
# shot holds both; their pictures go to OUT, default /work/out/second).
#   bench/phase/steps.sh            (build first; root, for the namespace)
set -euo pipefail
cd "$(dirname "$0")/../.."
tavro=${TAVRO:-$PWD/build/tavro}
observer=$PWD/build/bench/phase/second_phase
xshot=$PWD/build/tools/xshot
out=${OUT:-/work/out/second}
faketime_lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -1)
[ -n "$faketime_lib" ] || { echo "libfaketime is missing (Debian: faketime)"; exit 1; }
mkdir -p "$out"

if [ "${1:-}" = zone-inner ]; then
  # In the private mount namespace: /etc is a copy of our own.
  tmp=$2
  cp -a /etc "$tmp/etc"
  mount --bind "$tmp/etc" /etc
  replace_zone() {
    ln -sfn "/usr/share/zoneinfo/$1" /etc/.localtime.new
    mv -T /etc/.localtime.new /etc/localtime
  }
  source "$tmp/lib.sh"
  for tz in unset ":/etc/localtime"; do
    replace_zone Europe/Berlin
    if [ "$tz" = unset ]; then unset TZ; else export TZ=$tz; fi
    read -r pa wa < <(start_tavro a 10)
    sleep 2.3
    "$observer" 6 a=$wa --trace >"$tmp/zone.trace" &
    obs=$!
    sleep 2.5
    t0=$(date +%s.%N)
    replace_zone America/New_York
    wait $obs
    # The first update after the rename that is not a turn of the second.
    awk -v t0="$t0" '$1 == "a" { t = $2 + $3 / 1000; if (t > t0) { printf "  zone %s: the update %.1f ms after the replaced link\n", tz, (t - t0) * 1000; exit } }' \
      tz="${TZ:-unset}" "$tmp/zone.trace"
    compare_fresh "zone-${tz//[:\/]/_}" "$wa"
    kill $pa; wait $pa 2>/dev/null || true
  done
  exit 0
fi

tmp=$(mktemp -d)
pids=()
cleanup() {
  [ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY TZ TAVRO_TIME

exec {fd}>"$tmp/display"
Xvfb -displayfd $fd -screen 0 1280x720x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
exec {fd}>&-
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -1 "$tmp/display")

cat >"$tmp/lib.sh" <<LIB
side=300 tmp=$tmp tavro=$tavro xshot=$xshot out=$out
LIB
cat >>"$tmp/lib.sh" <<'LIB'
profile() {  # file x: an analog face with the date, side x side at x, top 10
  le16() { printf '%02x %02x ' $(( $1 & 255 )) $(( ($1 >> 8) & 255 )); }
  {
    echo "[TavroProgram 2.0]"
    printf 'Preferences=hex:01 00 02 00 0d 00 00 00 05 00 00 00 03 00 00 00 0b 00 00 00 00 00 00 00 00 00 '
    le16 $(( 0x13 )); le16 0; le16 $side; le16 $side; le16 $(( 720 - 10 - side )); le16 "$2"
    echo "00 00 00 00 00 00 00 00"
  } >"$1"
}
start_tavro() {  # name x: echoes "pid window"
  profile "$tmp/$1.ini" "$2"
  USER_INI=$tmp/$1.ini TAVRO_DEVICE=x11 "$tavro" >/dev/null 2>&1 &
  local pid=$!
  echo "$pid $(xdotool search --sync --onlyvisible --pid $pid | head -1)"
}
# compare_fresh name window: a fresh instance beside the running one, both
# in one shot; their clients (below the title and menu bars) compared.
compare_fresh() {
  read -r pb wb < <(start_tavro b 330)
  sleep 1.3
  "$xshot" "$out/$1.png" 0 0 640 320
  kill $pb; wait $pb 2>/dev/null || true
  differ=$(convert "$out/$1.png" ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
fields = data.split(maxsplit=4)  # P6 width height maxval pels
w = int(fields[1]); pels = fields[4]
def pel(x, y): return pels[3 * (y * w + x):3 * (y * w + x) + 3]
print(sum(pel(14 + x, 58 + y) != pel(334 + x, 58 + y) for y in range(250) for x in range(292)))')
  echo "  $1: $differ pels differ from a fresh instance ($out/$1.png)"
}
LIB
source "$tmp/lib.sh"

echo "== the process's wall clock stepped (libfaketime)"
offset=$tmp/offset
echo "+0" >"$offset"
export LD_PRELOAD=$faketime_lib FAKETIME_TIMESTAMP_FILE=$offset FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1
read -r pa wa < <(start_tavro a 10)
pids+=("$pa")
unset LD_PRELOAD
sleep 2
"$observer" 16 a=$wa --trace --offset-file "$offset" >"$tmp/steps.trace" &
obs=$!
sleep 4.3; echo "+0.4" >"$offset"; s1=$(date +%s.%N)
sleep 5; echo "-7199.6" >"$offset"; s2=$(date +%s.%N)
wait $obs
for s in "+0.4 $s1" "-2h $s2"; do
  read -r what t <<<"$s"
  # Phases against the stepped clock of the first three updates after the step.
  awk -v t="$t" -v w="$what" '$1 == "a" && ($2 + $3 / 1000) > t + (w == "-2h" ? -7200 : 0.4) {
      p[n++] = $3; if (n == 3) { printf "  step %s: phase of the next three updates %.2f, %.2f, %.2f ms\n", w, p[0], p[1], p[2]; exit } }' \
    "$tmp/steps.trace"
done
export LD_PRELOAD=$faketime_lib
compare_fresh step-minus-2h "$wa"
unset LD_PRELOAD FAKETIME_TIMESTAMP_FILE FAKETIME_NO_CACHE FAKETIME_DONT_FAKE_MONOTONIC
kill $pa; wait $pa 2>/dev/null || true
cp "$tmp/steps.trace" "$out/steps.trace"

echo "== the system's zone changed (a private mount namespace, its own /etc)"
unshare --mount "$0" zone-inner "$tmp"
