#!/usr/bin/env bash
# Runs compare.sh (or another command) inside a private desktop session
# that has an accessibility bus with the desktop's switch on: a session bus
# of its own, the real at-spi-bus-launcher and registry, and no screen
# reader listening. What the accessibility bridge costs a running clock is
# the difference from compare.sh run without a bus.
#   bench/process/with_accessibility_bus.sh [seconds]      (compare.sh's arguments)
set -euo pipefail
cd "$(dirname "$0")/../.."
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "at-spi-bus-launcher is missing (Debian: at-spi2-core)"; exit 1; }
runtime=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$runtime GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
unset AT_SPI_BUS_ADDRESS
{ read -r DBUS_SESSION_BUS_ADDRESS; read -r bus_pid; } < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null)
export DBUS_SESSION_BUS_ADDRESS
pids+=("$bus_pid")
"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  busctl --user call org.a11y.Bus /org/a11y/bus org.a11y.Bus GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done
busctl --user set-property org.a11y.Bus /org/a11y/bus org.a11y.Status IsEnabled b true
echo "accessibility bus on: $(busctl --user call org.a11y.Bus /org/a11y/bus org.a11y.Bus GetAddress)"
bench/process/compare.sh "$@"
