#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the application and the tests need.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  cmake g++ make pkgconf
  qt6-base-dev qt6-serialport-dev libqt6opengl6-dev
  libqcustomplot-dev libqcustomplot2.1-qt6
  libbenchmark-dev
  # The recording store: Qt's SQLite driver, and sqlite3 for looking into one.
  libqt6sql6-sqlite sqlite3
  fonts-liberation
  qt6-translations-l10n
  poppler-utils
  # Excel workbooks, and the library the tests read them back with.
  libxlsxwriter-dev python3-openpyxl
  # The alarms' notifications tried on a desktop of the tests' own.
  dunst dbus-daemon dbus-bin xvfb xauth
  # The main window read as a screen reader reads it.
  at-spi2-core python3-pyatspi
  # systemd-analyze, which verifies the recorder's unit.
  systemd
  # The suite also runs under a Spanish desktop's language.
  locales
)
for extra in "$@"; do
  case "$extra" in
    --gui-tools) packages+=(xvfb xauth) ;;
    # Building the Debian package: shlibdeps and the icon's PNG sizes.
    --packaging) packages+=(dpkg-dev file librsvg2-bin) ;;
    # Checking it: the linters of the package, the launcher and the metainfo.
    --package-checks) packages+=(lintian desktop-file-utils appstream xvfb xauth xdotool) ;;
    # The Windows build: MinGW-w64, Ninja, Debian's sources, NSIS and wine.
    --windows) packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix ninja-build dpkg-dev xz-utils
                          nsis osslsigncode openssl librsvg2-bin python3 tcl wine wine64 xvfb xauth xdotool) ;;
    *) echo "install-deps.sh: unknown option $extra" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# The languages the suite runs under (and the one the users of the logger
# have): generated once, from the locales package's data.
for locale in es_ES de_DE; do
  locale -a 2>/dev/null | grep -qx "$locale.utf8" || $sudo localedef -i "$locale" -f UTF-8 "$locale.UTF-8" >/dev/null
done
