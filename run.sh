#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tavro with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
exec build/tavro "$@"
