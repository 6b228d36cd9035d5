#!/usr/bin/env bash
# Installs what is missing, the test tools too, builds everything with
# warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh all
cd build
ctest --output-on-failure -j"$(nproc 2>/dev/null || echo 2)" "$@"
