#!/usr/bin/env bash
# Screenshots of the menus, the dialogs and the system menu in a language,
# on a private X server, for reviewing a translation as a user sees it:
#   scripts/language-shots.sh OUT-DIR LANG [DPI]   e.g. out de_DE.UTF-8 192
# LANGUAGE passes through (LANGUAGE=pseudo LANG=de_DE.UTF-8 for the pseudo-
# translation the tests build). Needs Xvfb, xdotool and build/ with tools.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$1 lang=$2 dpi=${3:-96}
mkdir -p "$out"
tag=$(basename "${LANGUAGE:-${lang%%.*}}")-$dpi
work=$(mktemp -d)
trap 'kill $tavro 2>/dev/null; wait $tavro 2>/dev/null; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
scale=$((dpi / 96))
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 $((1024 * scale))x$((900 * scale))x24 -dpi "$dpi" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
LANG=$lang TAVRO_TIME=2027-01-02T10:09:30 USER_INI=$work/user.ini build/tavro &
tavro=$!
xdotool search --sync --classname tavro >/dev/null
sleep 1
shot() { sleep 1.2; build/tools/xshot "$out/$tag-$1.png"; }
key() { xdotool key --delay 120 "$@"; }
# The Settings items in order: toggle, colours, tick marks, date/time, exit, about.
for d in 1:colors 2:ticks 3:datetime 5:about; do
  n=${d%%:*}
  key F10 Return
  for _ in $(seq "$n"); do key Down; done
  key Return; shot "dialog-${d#*:}"; key Escape
done
key F10 Return; shot menu-settings; key Escape Escape
key F10 Right Return; shot menu-view; key Escape Escape
key alt+space; shot system-menu; key Escape
