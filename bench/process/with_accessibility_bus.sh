#!/usr/bin/env bash
# Runs compare.sh (or another command) inside a private desktop session
# that has an accessibility bus with the desktop's switch on: a session bus
# of its own, the real at-spi-bus-launcher and registry, and no screen
# reader listening. What the accessibility bridge costs a running clock is
# the difference from compare.sh run without a bus.
#   bench/process/with_accessibility_bus.sh [seconds]      (compare.sh's arguments)
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/process/accessibility_session.sh
runtime=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT
accessibility_session "$runtime"
echo "accessibility bus on: $(busctl --user call org.a11y.Bus /org/a11y/bus org.a11y.Bus GetAddress)"
bench/process/compare.sh "$@"
