# Sourced by the accessibility benchmarks: a private desktop session with an
# accessibility bus and the desktop's switch on, and no screen reader: a
# session bus of its own (exported as DBUS_SESSION_BUS_ADDRESS) and the real
# at-spi-bus-launcher and registry. Their processes join the caller's pids.
#   accessibility_session RUNTIME-DIR
accessibility_launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$accessibility_launcher" ] || { echo "at-spi-bus-launcher is missing (Debian: at-spi2-core)"; exit 1; }

accessibility_session() {
  export XDG_RUNTIME_DIR=$1 GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
  unset AT_SPI_BUS_ADDRESS
  local bus_pid
  { read -r DBUS_SESSION_BUS_ADDRESS; read -r bus_pid; } < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null)
  export DBUS_SESSION_BUS_ADDRESS
  pids+=("$bus_pid")
  "$accessibility_launcher" --launch-immediately >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    busctl --user call org.a11y.Bus /org/a11y/bus org.a11y.Bus GetAddress >/dev/null 2>&1 && break
    sleep 0.1
  done
  busctl --user set-property org.a11y.Bus /org/a11y/bus org.a11y.Status IsEnabled b true
}
