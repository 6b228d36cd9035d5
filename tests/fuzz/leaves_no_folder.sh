#!/bin/sh
# Runs a fuzz target with the arguments given; fails when it fails or when it
# left its folder (named after its process) in /dev/shm or the temporary
# folder behind.
"$@" &
pid=$!
wait "$pid" || exit 1
for left in /dev/shm/tavro-fuzz-"$pid"-* "${TMPDIR:-/tmp}"/tavro-fuzz-"$pid"-*; do
  if [ -e "$left" ]; then
    echo "left behind: $left"
    exit 1
  fi
done
