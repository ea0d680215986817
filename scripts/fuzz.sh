#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang, ASan and UBSan into build-fuzz/ and
# runs each for SECONDS (the first argument, else FUZZ_SECONDS, else 60;
# FUZZ_RUNS stops a target after that many inputs instead; FUZZ_SANITIZERS=undefined
# builds without AddressSanitizer into build-fuzz-undefined/, for the long runs): the
# dump decoder and the CSV written from it; the receive dispatch; the reader
# of saved downloads and exports, seeded with real ones; a download's
# in-progress file recovered after a kill; the live line finding its step
# again after a pause; and the end marker against the records reported.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-60}}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_dump fuzz_receive fuzz_savedfile fuzz_journal fuzz_liveline fuzz_endmarker)
scripts/install-deps.sh
if ! command -v clang++ >/dev/null || ! dpkg-query -W libclang-rt-14-dev >/dev/null 2>&1; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang libclang-rt-14-dev >/dev/null
fi
sanitizers=${FUZZ_SANITIZERS:-address,undefined}
# The corpora stay in build-fuzz/, whichever build runs them.
build=build-fuzz
[ "$sanitizers" = address,undefined ] || build=build-fuzz-${sanitizers//,/-}
CC=clang CXX=clang++ BUILD_DIR=$build BUILD_TYPE=RelWithDebInfo \
  CMAKE_ARGS="-DVIRDELO_FUZZ=ON -DVIRDELO_SANITIZE=ON -DVIRDELO_SANITIZERS=$sanitizers -DBUILD_TESTING=OFF -DVIRDELO_BENCH=OFF" scripts/build.sh
mkdir -p build-fuzz/corpus-savedfile
QT_QPA_PLATFORM=offscreen $build/fuzz/fuzz_seeds build-fuzz/corpus-savedfile
# Inputs up to the largest download or file the program takes (2 MiB) and a
# byte more, so that the multi-megabyte cases are within reach. New inputs
# grow from small ones, which keeps the rate high; the seeds of full size
# (a full memory, a look-alike of the largest file) are mutated at their own
# size from the first run. Leaks are
# checked by the sanitizer run of the test suite; here libraries' one-time
# allocations (fontconfig) would stop the run.
max_len=2097153
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus-${target#fuzz_}
  mkdir -p "$corpus"
  case $target in
    fuzz_journal) cp -n build-fuzz/corpus-savedfile/* "$corpus"/ ;;
    fuzz_dump) cp -n build-fuzz/corpus-savedfile/descarga*.txt "$corpus"/ ;;
  esac
  echo "== $target, $seconds s"
  $build/fuzz/$target -max_total_time="$seconds" ${FUZZ_RUNS:+-runs=$FUZZ_RUNS} -max_len=$max_len -detect_leaks=0 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/${target#fuzz_}- "$corpus"
done
