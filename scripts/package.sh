#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into build-package/ and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --packaging
# Debian's hardening flags, as a package built by its own tools would get.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS) -Wl,-z,now"
export CXXFLAGS LDFLAGS
BUILD_DIR=build-package BUILD_TYPE=Release \
  CMAKE_ARGS="-DVIRDELO_PACKAGE=ON -DBUILD_TESTING=OFF -DVIRDELO_BENCH=OFF" scripts/build.sh
cd build-package
rm -f virdelo_*.deb
cpack -G DEB >/dev/null
deb=$(ls virdelo_*.deb)
echo "$PWD/$deb"
