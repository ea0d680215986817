#!/bin/sh
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Signs a Windows program in place with Authenticode (osslsigncode) when a
# certificate and its key are given (PEM files): VIRDELO_SIGN_CERT,
# VIRDELO_SIGN_KEY. Without them it leaves the file as it is.
#   packaging/windows/sign.sh FILE.exe
set -eu
[ -n "${VIRDELO_SIGN_CERT:-}" ] && [ -n "${VIRDELO_SIGN_KEY:-}" ] || exit 0
osslsigncode sign -certs "$VIRDELO_SIGN_CERT" -key "$VIRDELO_SIGN_KEY" -h sha256 \
  -n "VIRDELO" -in "$1" -out "$1.signed" >/dev/null
mv -f "$1.signed" "$1"
