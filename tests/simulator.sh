# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests' shell scripts.
# start_simulator FOLDER SIMULATOR [OPTION...]: the simulated logger in the
# background ($logger its process), $port the device it serves on.
start_simulator() {
  folder=$1
  simulator=$2
  shift 2
  "$simulator" "$@" >"$folder/sim.out" &
  logger=$!
  i=0
  until [ -s "$folder/sim.out" ]; do
    i=$((i + 1)); [ $i -lt 100 ] || { echo "$(basename "$0"): the simulator gave no port" >&2; exit 1; }
    sleep 0.1
  done
  port=$(head -n 1 "$folder/sim.out")
}
