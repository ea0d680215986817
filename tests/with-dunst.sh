#!/bin/sh
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on the session bus it is started on (dbus-run-session,
# under xvfb-run) with a notification daemon of its own: dunst, once it owns
# the notification service's name.
#   with-dunst.sh PROGRAM [ARGS...]
set -eu
# The daemon in a home of its own: no user's dunstrc changes what it keeps.
home=$(mktemp -d)
HOME="$home" XDG_CONFIG_HOME="$home/config" dunst >/dev/null 2>&1 &
daemon=$!
trap 'kill $daemon 2>/dev/null || true; rm -rf "$home"' EXIT
i=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null | grep -q 'boolean true'; do
  i=$((i + 1))
  [ $i -lt 100 ] || { echo "with-dunst.sh: dunst did not take the notification service" >&2; exit 1; }
  sleep 0.1
done
VIRDELO_TEST_BUS=1 "$@"
