#!/usr/bin/env bash
# Installs what building and running the clock needs, builds the program
# alone, and starts Tavro with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh program
exec build/tavro "$@"
