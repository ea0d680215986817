#!/bin/sh
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# On a display and session bus of the test's own (xvfb-run, dbus-run-session),
# with the accessibility bus that bus starts: the program connected to a
# simulated logger, read by tests/atspi-readouts.py as a screen reader would.
#   with-atspi.sh VIRDELO SIMULATOR
set -eu
virdelo=$1
sim=$2
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
trap 'kill $app $logger 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
       XDG_RUNTIME_DIR="$home/run"
. "$here/simulator.sh"
start_simulator "$home" "$sim"
# The accessibility bus up before the program asks for it, as on a desktop.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$virdelo" --port "$port" --connect >"$home/app.out" 2>&1 &
app=$!
/usr/bin/python3 "$here/atspi-readouts.py"
