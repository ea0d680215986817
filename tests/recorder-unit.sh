#!/bin/sh
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The recorder's systemd unit: verified by systemd, then its command line run
# as the unit runs it, on a simulated logger's port (five frames a second)
# for SECONDS, or until its trace shows five frames, ended by SIGTERM as
# systemctl stop ends it: every frame the trace shows is a row of the live log.
#   recorder-unit.sh UNIT SIMULATOR [SECONDS]
set -eu
unit=$1
sim=$2
seconds=${3:-}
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
decoded() { grep -c "trama en vivo: " "$home/err" 2>/dev/null || true; }
if [ -n "$seconds" ]; then
  sleep "$seconds"
  least=$((seconds * 2))
else
  least=5
  tries=0
  while [ "$(decoded)" -lt $least ] && [ $tries -lt 300 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
fi
kill -TERM $app
status=0
wait $app || status=$?
cat "$home/err" | grep -v "trama en vivo" || true
[ $status -eq 0 ] || { echo "the recorder ended with status $status" >&2; exit 1; }
frames=$(decoded)
log=$(ls "$home"/.local/share/VIRDELO/descargas/en-vivo-*.csv)
rows=$(($(wc -l <"$log") - 1))
echo "$frames frames decoded, $rows rows in $(basename "$log")"
[ "$frames" -ge $least ] || { echo "too few frames" >&2; exit 1; }
[ "$rows" -eq "$frames" ] || { echo "the live log lost frames" >&2; exit 1; }
