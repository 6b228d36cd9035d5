#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs what is missing, then
# configures and builds into build/. Quiet when there is nothing to install.
#
#   scripts/setup.sh program   what building and running the clock needs;
#                              builds the program alone (run.sh)
#   scripts/setup.sh all       the test tools too; builds everything, with
#                              warnings as errors (test.sh)
set -euo pipefail

cd "$(dirname "$0")/.."

mode=${1:-all}
case "$mode" in
  program | all) ;;
  *) echo "usage: scripts/setup.sh [program|all]" >&2; exit 2 ;;
esac

# package: why it is needed (building and running the clock)
packages=(
  "g++:the C++ compiler"
  "cmake:the build system"
  "pkg-config:finding the libraries below"
  "libxcb1-dev:native windows and input: the X protocol through XCB"
  "libxcb-shm0-dev:backing images the X server reads from shared memory"
  "libxkbcommon-dev:key symbols to characters"
  "libcairo2-dev:the build's icon compiler; pictures in the tests, benchmarks and tools"
  "libpng-dev:the headless device's screenshots"
  "libx11-dev:reading the screen back (tools/xshot, end-to-end tests)"
  "libfontconfig-dev:finding fonts"
  "libfreetype-dev:rendering outline fonts"
  "fonts-dejavu-core:an outline sans-serif face for all text"
  "libsystemd-dev:sd-bus, loaded when the clock is set through the time-date service or a desktop has an accessibility bus"
  "gettext:msgfmt, compiling the translations and merging them into the desktop entry and AppStream data"
)
# package: why it is needed (the tests and benchmarks)
test_packages=(
  "libgtest-dev:the unit and scenario tests"
  "libbenchmark-dev:the benchmarks"
  "xvfb:a virtual X server for the end-to-end tests"
  "xdotool:driving the program as a user in end-to-end tests"
  "x11-utils:reading the screen back and xprop in end-to-end tests"
  "x11-apps:xclock, the benchmark reference"
  "xauth:running the virtual X server"
  "openbox:a window manager for the end-to-end tests that need one"
  "icewm:a second reparenting window manager, with a taskbar, for the end-to-end tests"
  "xfwm4:a third reparenting window manager for the end-to-end tests"
  "wmctrl:maximizing through the window manager in end-to-end tests"
  "x11-xserver-utils:xrandr, changing the monitors in the device tests"
  "xserver-xephyr:a nested X server of two heads side by side for the monitor tests"
  "locales:the national formats the tests check"
  "desktop-file-utils:checking the installed desktop entry"
  "appstream:checking the installed AppStream data"
  "man-db:checking the installed manual page"
  "dbus-daemon:a private system bus for the clock-setting tests"
  "python3-dbusmock:a stand-in time-date service for the clock-setting tests"
  "libxcb-damage0-dev:the observer of when each second reaches the screen (bench/phase)"
  "faketime:one process's clock stepped or frozen (the phase benchmark's step checks, the fresh paints the end-to-end pel test compares with)"
  "fonts-wqy-microhei:a CJK face for the Japanese and Chinese tests (5 MB; Noto CJK is 91 MB)"
  "at-spi2-core:the accessibility bus and registry the screen-reader tests read the program through"
  "python3-pyatspi:reading the program as a screen reader does in the accessibility tests"
)
if [ "$mode" = all ]; then packages+=("${test_packages[@]}"); fi

# The checked build of .ci/run (sanitizers, libFuzzer) needs clang and its
# runtime libraries, of the version the distribution's clang is.
if [ -n "${TAVRO_CHECKED:-}" ]; then
  clang_major=$(apt-cache depends clang 2>/dev/null | sed -n 's/.*Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n1)
  packages+=("clang:the checked build (sanitizers, fuzz targets)")
  if [ -n "$clang_major" ]; then
    packages+=("libclang-rt-$clang_major-dev:the sanitizer and libFuzzer runtimes")
  fi
fi

missing=()
for entry in "${packages[@]}"; do
  pkg=${entry%%:*}
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$entry")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing system packages:"
  names=()
  for entry in "${missing[@]}"; do
    echo "  ${entry%%:*}: ${entry#*:}"
    names+=("${entry%%:*}")
  done
  as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${names[@]}" >/dev/null
fi

# The locales whose national formats the tests compare, and those the
# translation tests choose their language by.
wanted_locales=()
if [ "$mode" = all ]; then wanted_locales=(en_US.UTF-8 en_GB.UTF-8 de_DE.UTF-8 de_AT.UTF-8 ja_JP.UTF-8 ru_RU.UTF-8); fi
have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
need=()
for l in "${wanted_locales[@]+"${wanted_locales[@]}"}"; do
  norm=$(echo "$l" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
  grep -qx "$norm" <<<"$have" || need+=("$l")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Generating locales for the national-format and translation tests: ${need[*]}"
  for l in "${need[@]}"; do
    line="$l UTF-8"
    grep -qx "$line" /etc/locale.gen 2>/dev/null || echo "$line" | as_root tee -a /etc/locale.gen >/dev/null
  done
  as_root locale-gen >/dev/null
fi

jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p build
if [ "$mode" = all ]; then
  options=(-DBUILD_TESTING=ON -DTAVRO_WERROR=ON)
  target=()
else
  # An earlier test.sh build keeps its tests configured; only the program
  # is built either way.
  options=()
  grep -q '^BUILD_TESTING:BOOL=ON' build/CMakeCache.txt 2>/dev/null || options=(-DBUILD_TESTING=OFF)
  target=(--target tavro)
  echo "Building the clock into build/ (log: build/build.log) ..."
fi
configured=yes
[ -f build/CMakeCache.txt ] || configured=no
for option in "${options[@]+"${options[@]}"}"; do
  grep -qx -- "${option#-D}" <(sed 's/:BOOL=/=/' build/CMakeCache.txt 2>/dev/null) || configured=no
done
if [ "$configured" = no ]; then
  if ! cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]+"${options[@]}"}" >build/configure.log 2>&1; then
    cat build/configure.log
    exit 1
  fi
fi
if ! cmake --build build -j"$jobs" "${target[@]+"${target[@]}"}" >build/build.log 2>&1; then
  grep -v '^\[ *[0-9]*%\]' build/build.log
  exit 1
fi
