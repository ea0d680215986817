#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows program, its widget-free tests and its installer with
# Debian's MinGW-w64, into build-windows/:
#   1. the cross toolchain's packages (MinGW-w64, NSIS, wine);
#   2. Qt's base modules and QCustomPlot, from Debian's own sources of the
#      versions the Linux build uses, built for x86_64-w64-mingw32 with only
#      what the program needs. The installed result is cached outside the repo
#      (VIRDELO_WINDOWS_CACHE, else ~/.cache/virdelo-windows), keyed by the
#      configure line, the toolchain file and the compiler's and Qt's
#      versions, so that a second run reuses it;
#   3. the program and the tests, with the project's own CMake files;
#   4. the installer (NSIS).
# Each step says how long it took. The Linux build is not touched. With
# --libraries, only steps 1 and 2.
#   scripts/windows-build.sh [--libraries]
set -euo pipefail
libraries_only=false
[ "${1:-}" = "--libraries" ] && libraries_only=true
cd "$(dirname "$0")/.."
root=$PWD
cache_root=${VIRDELO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/virdelo-windows}
build_dir=${BUILD_DIR:-build-windows}
toolchain=$root/packaging/windows/mingw-w64.cmake
jobs=$(nproc)

step_start=0
step() { step_start=$(date +%s); echo "== $*"; }
done_step() { echo "   took $(( $(date +%s) - step_start )) s"; }

step "packages"
scripts/install-deps.sh --windows
done_step

# apt-get source needs a deb-src line for the suite the machine runs.
if [ -z "$(apt-cache showsrc zlib 2>/dev/null)" ]; then
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # The release and its updates, as the cached builds were made from (the
  # security archive's sources are not on every mirror).
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$suite" "$suite" | $sudo tee /etc/apt/sources.list.d/virdelo-src.sources >/dev/null
  $sudo apt-get update -qq
fi
# The newest version of a source package that apt knows (apt-get source's
# choice), with its epoch.
source_version() {
  local best="" v
  for v in $(apt-cache showsrc "$1" | sed -n 's/^Version: //p'); do
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done
  [ -n "$best" ] || { echo "windows-build.sh: no sources of $1 in apt's lists" >&2; exit 1; }
  echo "$best"
}

# The host's Qt supplies moc, rcc and uic, so the target's Qt must be the same
# release: its source package is the one of the installed development files.
# The other libraries are Debian's current sources of what the Linux build
# links or will: zlib and libxlsxwriter (Excel), SQLite (Qt's SQL driver),
# OpenSSL and libmosquitto (publishing).
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qcp_version=$(dpkg-query -W -f='${Version}' libqcustomplot-dev)
sources=("qt6-base=$qt_version" "qcustomplot=$qcp_version")
for package in zlib sqlite3 libxlsxwriter openssl mosquitto; do
  sources+=("$package=$(source_version "$package")")
done
# Only what the program uses, since Qt is most of a cold CI run: no
# HarfBuzz (Latin text shapes through the font engine alone), no JPEG or GIF
# (the program reads and writes PNG and PDF), none of the widgets and text
# formats it never shows.
qt_configure=(-xplatform win32-g++ -qt-host-path /usr -release -shared
  -nomake examples -nomake tests -no-opengl -no-dbus -no-feature-vulkan
  -sql-sqlite -system-sqlite -no-sql-odbc -no-sql-psql -no-sql-mysql -no-sql-ibase -no-sql-oci -no-sql-db2
  -no-feature-network -no-feature-concurrent -no-feature-xml
  -no-feature-tabletevent -no-feature-direct2d1_1 -no-freetype -qt-zlib -qt-libpng -qt-pcre -no-zstd -no-icu
  -no-feature-harfbuzz -no-feature-jpeg -no-feature-gif -no-feature-textmarkdownreader
  -no-feature-textmarkdownwriter -no-feature-textodfwriter -no-feature-mdiarea -no-feature-wizard
  -no-feature-fontcombobox -no-feature-dial -no-feature-keysequenceedit -no-feature-undocommand
  -no-feature-columnview -no-feature-jalalicalendar -no-feature-islamiccivilcalendar)
key=$( { echo "${qt_configure[*]}"; cat "$toolchain" packaging/windows/qcustomplot.cmake packaging/windows/libraries.sh;
         x86_64-w64-mingw32-g++-posix --version | head -1; echo "${sources[*]}"; } \
       | sha256sum | cut -c1-16)
prefix=$cache_root/$key

step "Qt and libraries for Windows ($prefix)"
if [ -f "$prefix/.complete" ]; then
  echo "   cached: ${sources[*]}"
else
  src=$(mktemp -d "${TMPDIR:-/tmp}/virdelo-winsrc.XXXXXX")
  trap 'rm -rf "$src"' EXIT
  (cd "$src" && apt-get source -qq "${sources[@]}" >"$src/sources.log" 2>&1) || { tail "$src/sources.log"; exit 1; }
  rm -rf "$prefix.partial"
  mkdir -p "$prefix.partial/lib" "$prefix.partial/include" "$prefix.partial/bin"
  p=$prefix.partial
  . packaging/windows/libraries.sh
  # The small ones first: a failure shows before Qt's half hour.
  timed build_zlib
  timed build_sqlite
  timed build_xlsxwriter
  timed build_openssl
  timed build_mosquitto
  timed build_qt
  timed build_qcustomplot
  echo "${sources[*]}" >"$p/sources.txt"
  touch "$p/.complete"
  rm -rf "$prefix"
  mv "$p" "$prefix"
fi
echo "   cache: $(du -sh "$prefix" | cut -f1)"
done_step
$libraries_only && exit 0

step "program and tests"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
cmake --build "$build_dir" --parallel "$jobs"
echo "$prefix" >"$build_dir/qt-prefix.txt" # for scripts/windows-check.sh
done_step

step "installer"
cmake --build "$build_dir" --target installer >/dev/null
installer=$(echo "$build_dir"/virdelo-*-win64.exe)
echo "   $installer: $(du -h "$installer" | cut -f1)"
done_step
