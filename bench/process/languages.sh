#!/usr/bin/env bash
# Start-up and memory of the clock in a language beside English: the time
# to the first drawn clock (process/first_draw) and the resident, peak and
# proportional memory two seconds later, of the analog clock at 341x384 on
# a private Xvfb, pinned to two cores, the languages taking turns in each
# round. Japanese is measured with the CJK face fontconfig prefers
# (WenQuanYi Micro Hei where installed) and with Noto Sans CJK alone.
#   bench/process/languages.sh [rounds]      (default 9; build first)
# Prints per language: min and median of first-ms rss-kB peak-kB pss-kB.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-9}
tavro=$PWD/build/tavro
probe=$PWD/build/bench/process/first_draw
for tool in "$tavro" "$probe"; do
  [ -x "$tool" ] || { echo "build first: ./test.sh or cmake --build build ($tool is missing)"; exit 1; }
done
tmp=$(mktemp -d)
cleanup() {
  [ -n "${server:-}" ] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY LANGUAGE LC_ALL LC_MESSAGES

screen_w=1280 screen_h=1024 left=100 top=10 cx=341 cy=384 cores=${CORES:-2,3}
exec {fd}>"$tmp/display"
taskset -c "$cores" Xvfb -displayfd $fd -screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
display=:$(cat "$tmp/display")

# The frame at left/top, cx x cy, analog with the date (as compare.sh).
le16() { printf '%02x %02x ' $(( $1 & 255 )) $(( ($1 >> 8) & 255 )); }
{
  echo "[TavroProgram 2.0]"
  printf 'Preferences=hex:01 00 02 00 0d 00 00 00 05 00 00 00 03 00 00 00 0b 00 00 00 00 00 00 00 00 00 '
  le16 $((0x11)); le16 0; le16 $cy; le16 $cx; le16 $((screen_h - top - cy)); le16 $left
  echo "00 00 00 00 00 00 00 00"
} >"$tmp/user.ini"
# Noto Sans CJK alone: the preferred CJK face rejected.
cat >"$tmp/noto.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include>/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><glob>/usr/share/fonts/truetype/wqy/*</glob></rejectfont></selectfont>
</fontconfig>
CONF

field() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }
run() {  # label, then the environment's settings
  local label=$1; shift
  cp "$tmp/user.ini" "$tmp/run.ini"
  local out pid
  out=$(env "$@" USER_INI="$tmp/run.ini" TAVRO_DEVICE=x11 TAVRO_TIME=2027-01-02T10:09:30 DISPLAY=$display \
        taskset -c "$cores" "$probe" $((left + 30)) $((top + cy - 30)) -- "$tavro")
  pid=$(sed -n 2p <<<"$out")
  sleep 2
  echo "$label $(sed -n 1p <<<"$out") $(field $pid VmRSS) $(field $pid VmHWM)" \
       "$(awk '$1 == "Pss:" { print $2 }' "/proc/$pid/smaps_rollup")" >>"$tmp/runs"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  sleep 0.5  # the next probe must not see this window still on the screen
}
for _ in $(seq "$rounds"); do
  run english LANG=C
  run de LANG=de_DE.UTF-8
  run ja LANG=ja_JP.UTF-8
  run ja-noto LANG=ja_JP.UTF-8 FONTCONFIG_FILE="$tmp/noto.conf"
done
printf '%-9s %18s %18s %18s %18s\n' language "first ms min/med" "rss kB min/med" "peak kB min/med" "pss kB min/med"
for label in english de ja ja-noto; do
  awk -v l=$label '$1 == l' "$tmp/runs" | awk -v l=$label '
    { for (i = 2; i <= 5; i++) v[i, NR] = $i; n = NR }
    END {
      printf "%-9s", l
      for (i = 2; i <= 5; i++) {
        m = 0; for (j = 1; j <= n; j++) a[j] = v[i, j]
        for (j = 1; j <= n; j++) for (k = j + 1; k <= n; k++) if (a[k] < a[j]) { t = a[j]; a[j] = a[k]; a[k] = t }
        printf " %8s/%-9s", a[1], a[int((n + 1) / 2)]
      }
      printf "\n"
    }'
done
