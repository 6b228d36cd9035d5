#!/usr/bin/env bash
# Runs a command (./test.sh in CI) as if from a desktop terminal: DISPLAY
# names a live X server of its own, which audits every client that
# connects. Afterwards no client may have connected and the server must
# still be running: the tests kept to their own private servers.
#
#   scripts/with-live-display.sh command [args...]
set -euo pipefail

[ $# -gt 0 ] || { echo "usage: scripts/with-live-display.sh command [args...]" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tavro-live-display.XXXXXX")
server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -audit 2 -nolisten tcp -screen 0 640x480x24 3>"$work/displayfd" 2>"$work/audit.log" &
server=$!
read -r number <"$work/displayfd" || { cat "$work/audit.log" >&2; echo "the live X server did not start" >&2; exit 1; }

status=0
DISPLAY=:$number "$@" || status=$?

if ! kill -0 "$server" 2>/dev/null; then
  echo "with-live-display: the live X server :$number is gone" >&2
  exit 1
fi
if grep -q ' connected' "$work/audit.log"; then
  echo "with-live-display: clients connected to the live X server :$number:" >&2
  grep ' connected' "$work/audit.log" >&2
  exit 1
fi
echo "with-live-display: no client connected to the live X server :$number"
exit "$status"
