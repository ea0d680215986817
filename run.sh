#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds, and runs the application. Without --port it
# starts the simulated logger on a pseudo-terminal and preselects that port;
# the simulator stops when the application closes.
#   ./run.sh                      against the simulated logger
#   ./run.sh --port /dev/ttyUSB0  against a real logger
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Only what runs: the tests and benchmarks are test.sh's. The compiler's
# lines go to a log, shown when the build fails.
mkdir -p build
echo "Building the program and the simulator (log: build/run-build.log)..."
if ! scripts/build.sh virdelo quirante-sim >build/run-build.log 2>&1; then
  tail -n 40 build/run-build.log >&2
  exit 1
fi

for arg in "$@"; do
  [ "$arg" = "--port" ] && exec build/virdelo "$@"
done

sim_out=$(mktemp)
build/sim/quirante-sim ${SIM_ARGS:-} >"$sim_out" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; rm -f "$sim_out"' EXIT
for _ in $(seq 50); do
  [ -s "$sim_out" ] && break
  sleep 0.1
done
port=$(head -n 1 "$sim_out")
echo "Simulated logger on $port"
build/virdelo --port "$port" "$@"
