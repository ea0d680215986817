#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds, and runs the whole suite headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
cd "${BUILD_DIR:-build}"
# TEST_LOCALES="C.UTF-8 es_ES.UTF-8" runs the suite once under each language.
# -C linea: the tests at the logger's own pace too (a plain ctest leaves them out).
if [ -z "${TEST_LOCALES:-}" ]; then
  ctest --output-on-failure -j2 -C linea "$@"
else
  for locale in $TEST_LOCALES; do
    echo "== the suite under $locale"
    LANG=$locale LC_ALL=$locale ctest --output-on-failure -j2 -C linea "$@"
  done
fi
