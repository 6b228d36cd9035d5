#!/usr/bin/env bash
# What a distribution packager does, checked: configures a Release build of
# the program alone (BUILD_TESTING=OFF, so no test or benchmark library is
# looked for) with Debian's usual compiler flags and warnings as errors,
# builds it, installs it into a staging folder and checks the installed
# tree.
#
#   scripts/check-install.sh [work-dir]     (default: build/install-check)
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$source_dir/build/install-check}
build=$work/build
stage=$work/stage
prefix=/usr
mkdir -p "$work"
rm -rf "$stage"

fail() {
  echo "check-install: $*" >&2
  exit 1
}

flags="-O2 -g -D_FORTIFY_SOURCE=2 -fstack-protector-strong"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
jobs=$(nproc 2>/dev/null || echo 2)

if ! CFLAGS="$flags" CXXFLAGS="$flags" cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF -DTAVRO_WERROR=ON -DCMAKE_INSTALL_PREFIX="$prefix" "${launcher[@]+"${launcher[@]}"}" \
  >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  fail "configuring failed"
fi
if grep -qiE '^(GTest|benchmark)_DIR:' "$build/CMakeCache.txt"; then
  fail "a build without tests looked for a test library"
fi
if ! cmake --build "$build" -j"$jobs" >"$work/build.log" 2>&1; then
  grep -v '^\[ *[0-9]*%\]' "$work/build.log"
  fail "building failed"
fi
if ! DESTDIR=$stage cmake --install "$build" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "installing failed"
fi

root=$stage$prefix
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version"

# The tree holds exactly what a package ships.
expected=(
  bin/tavro
  share/applications/tavro.desktop
  share/doc/tavro/LICENSE
  share/doc/tavro/README.md
  share/man/man1/tavro.1
  share/metainfo/org.tavro.Tavro.metainfo.xml
)
for size in 16 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/tavro.png"); done
# One catalogue for every translation po/LINGUAS lists and po/ holds.
languages=()
for lang in $(grep -v "^#" "$source_dir/po/LINGUAS"); do
  [ -f "$source_dir/po/$lang.po" ] && languages+=("$lang") && expected+=("share/locale/$lang/LC_MESSAGES/tavro.mo")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f | sed 's|^\./||' | sort) ||
  fail "the installed tree differs from the expected one (< expected, > installed)"
[ -z "$(find "$stage" -type f ! -path "$root/*")" ] || fail "files installed outside $prefix"

# The binary answers without a display and writes nothing.
[ -x "$root/bin/tavro" ] || fail "bin/tavro is not executable"
home=$work/home
rm -rf "$home" && mkdir -p "$home"
answer=$(env -i HOME="$home" PATH=/usr/bin:/bin "$root/bin/tavro" --version) || fail "tavro --version failed"
[ "$answer" = "Tavro $version" ] || fail "tavro --version says '$answer', the project is $version"
env -i HOME="$home" PATH=/usr/bin:/bin "$root/bin/tavro" --help | grep -q '^Usage: tavro \[iconic\]' ||
  fail "tavro --help gives no usage"
[ -z "$(ls -A "$home")" ] || fail "tavro --help or --version wrote into the home folder"
# The installed binary finds the installed catalogues.
if locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  env -i HOME="$home" PATH=/usr/bin:/bin LANG=de_DE.UTF-8 "$root/bin/tavro" --help | grep -q '^Aufruf: tavro \[iconic\]' ||
    fail "tavro --help under LANG=de_DE.UTF-8 is not German"
fi

# The desktop entry, the AppStream data, the icons, the manual page.
desktop-file-validate "$root/share/applications/tavro.desktop" || fail "the desktop entry is not valid"
grep -qx 'Categories=Utility;Clock;' "$root/share/applications/tavro.desktop" || fail "desktop entry categories"
for lang in "${languages[@]}"; do
  grep -q "^Comment\[$lang\]=" "$root/share/applications/tavro.desktop" || fail "the desktop entry lacks the $lang comment"
  grep -q "<summary xml:lang=\"$lang\">" "$root/share/metainfo/org.tavro.Tavro.metainfo.xml" ||
    fail "the AppStream data lacks the $lang summary"
done
appstreamcli validate --no-net --explain "$root/share/metainfo/org.tavro.Tavro.metainfo.xml" >"$work/appstream.log" 2>&1 || {
  cat "$work/appstream.log"
  fail "the AppStream data is not valid"
}
grep -q "version=\"$version\"" "$root/share/metainfo/org.tavro.Tavro.metainfo.xml" || fail "AppStream release is not $version"
for size in 16 24 32 48 64 128 256; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/tavro.png
  # The PNG signature, then the IHDR chunk's width, height, bit depth and
  # colour type: the clock in full colour, transparent around its face.
  header=$(od -An -tx1 -N26 "$png" | tr -d ' \n')
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  [ $((16#${header:32:8})) -eq "$size" ] && [ $((16#${header:40:8})) -eq "$size" ] || fail "$png is not ${size}x${size}"
  [ "${header:48:4}" = 0806 ] || fail "$png is not 8-bit colour with transparency"
done
page=$(MANWIDTH=80 man -l "$root/share/man/man1/tavro.1" 2>"$work/man.log") || {
  cat "$work/man.log"
  fail "man -l cannot read the manual page"
}
[ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "the manual page has formatting warnings"; }
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT FILES; do
  grep -q "^$heading" <<<"$page" || fail "the manual page has no $heading"
done
grep -q "Tavro $version" <<<"$page" || fail "the manual page is not of version $version"

echo "check-install: the installed tree of Tavro $version is complete and valid"
