#!/bin/sh
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The recorder's systemd unit: verified by systemd, then its command line run
# as the unit runs it, on a simulated logger's port (five frames a second)
# for SECONDS (20 unless given), ended by SIGTERM as systemctl stop ends it:
# every frame the trace shows is a row of the live log.
#   recorder-unit.sh UNIT SIMULATOR [SECONDS]
set -eu
unit=$1
sim=$2
seconds=${3:-20}
home=$(mktemp -d)
logger=
trap 'kill $logger 2>/dev/null || true; rm -rf "$home"' EXIT

# An instance for the port the unit will be told of, as systemd names it.
instance="$home/virdelo-registrador@dev-ttyUSB0.service"
cp "$unit" "$home/virdelo-registrador@.service"
systemd-analyze verify --man=no "$instance"
echo "systemd-analyze verify: no complaint"

. "$(dirname "$0")/simulator.sh"
start_simulator "$home" "$sim" --interval 200
# ExecStart= with the port for the instance's /%I.
command=$(sed -n 's/^ExecStart=//p' "$unit" | sed "s|/%I|$port|")
echo "running: $command"
env -i PATH=/usr/bin:/bin HOME="$home" QT_LOGGING_RULES=virdelo.info=true $command 2>"$home/err" &
app=$!
sleep "$seconds"
kill -TERM $app
status=0
wait $app || status=$?
cat "$home/err" | grep -v "trama en vivo" || true
[ $status -eq 0 ] || { echo "the recorder ended with status $status" >&2; exit 1; }
frames=$(grep -c "trama en vivo: " "$home/err" || true)
log=$(ls "$home"/.local/share/VIRDELO/descargas/en-vivo-*.csv)
rows=$(($(wc -l <"$log") - 1))
echo "$frames frames decoded in $seconds s, $rows rows in $(basename "$log")"
[ "$frames" -gt $((seconds * 2)) ] || { echo "too few frames" >&2; exit 1; }
[ "$rows" -eq "$frames" ] || { echo "the live log lost frames" >&2; exit 1; }
