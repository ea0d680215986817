#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the Windows build (scripts/windows-build.sh) under wine, on a virtual
# display, in a fresh wine prefix, against the Linux simulated logger:
#   1. the widget-free tests as Windows programs, the serial port's against
#      the simulator on a pseudo-terminal that wine calls COM2;
#   2. the installer, silently (/S);
#   3. the installed program with COM1 joined to the simulator: it connects,
#      shows a live frame (a picture of its main window is taken), downloads
#      200 records, keeps them in the prefix's %LOCALAPPDATA%, byte for byte
#      as the simulator sent them, and opens the kept file again;
#   4. the uninstaller: the program goes, the downloads stay.
# Pictures, logs and test results go to build-windows/check/.
#   scripts/windows-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build_dir=${BUILD_DIR:-build-windows}
sim=${QUIRANTE_SIM:-build/sim/quirante-sim}
grab=${VIRDELO_SCREENSHOTS:-build/tools/virdelo-screenshots}
out=$root/$build_dir/check
for f in "$sim" "$grab" "$build_dir/qt-prefix.txt"; do
  [ -e "$f" ] || { echo "windows-check.sh: $f is missing: run scripts/build.sh and scripts/windows-build.sh" >&2; exit 2; }
done
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
qt_prefix=$(cat "$build_dir/qt-prefix.txt")
rm -rf "$out"
mkdir -p "$out"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/virdelo-wine.XXXXXX")
export WINEPREFIX=$tmp/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export XDG_RUNTIME_DIR=$tmp/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"
sims=()
cleanup() {
  for p in "${sims[@]}"; do kill "$p" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
failures=0
fail() { echo "FALLO: $*"; failures=$((failures + 1)); }
step_start=0
step() { step_start=$(date +%s); echo "== $*"; }
done_step() { echo "   took $(( $(date +%s) - step_start )) s"; }

# Kept downloads only: not the one in progress, not a partial one.
kept_downloads() { ls "$archive"/descarga-[0-9]*.txt 2>/dev/null; }
# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local limit=$1; shift
  for _ in $(seq $((limit * 5))); do
    if "$@"; then return 0; fi
    sleep 0.2
  done
  return 1
}

# Starts the simulator with the options given and joins the pseudo-terminal
# it serves to the Windows port $1 (wine takes its ports from the registry
# when wineserver starts; a link in dosdevices alone is reset then).
start_sim() {
  local port=$1; shift
  local log=$out/sim-$port.out
  "$sim" "$@" >"$log" 2>&1 &
  sims+=($!)
  wait_for 10 test -s "$log" || { echo "the simulator did not start"; cat "$log"; exit 1; }
  local device
  device=$(head -1 "$log")
  wineserver -w
  wine reg add 'HKLM\Software\Wine\Ports' /v "$port" /d "$device" /f >/dev/null
  wineserver -k
  wineserver -w
  ln -sfn "$device" "$WINEPREFIX/dosdevices/${port,,}"
  echo "   $port: $device (quirante-sim $*)"
}

step "wine prefix"
wineboot -i >/dev/null 2>&1
wineserver -w
done_step

step "tests as Windows programs"
# The tests find Qt's DLLs and plugins where windows-build.sh built them.
win_path() { winepath -w "$1" 2>/dev/null; }
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="$(win_path "$qt_prefix/bin");$(win_path "$gcc_dir");$(win_path "$pthread_dir")"
export QT_PLUGIN_PATH=$(win_path "$qt_prefix/plugins")
start_sim COM2 --interval 250 --chunk 14
for exe in "$build_dir"/tests/tst_*.exe; do
  name=$(basename "$exe" .exe)
  # QtTest writes through OutputDebugString under wine: to a file instead.
  if VIRDELO_TEST_PORT=COM2 wine "$exe" -o "$(win_path "$out/$name.txt"),txt" >/dev/null 2>&1; then
    echo "   $name: $(grep -E '^Totals' "$out/$name.txt")"
  else
    fail "$name"
    cat "$out/$name.txt" 2>/dev/null || true
  fi
done
grep -h "receive path\|whole frames" "$out/tst_serialport.txt" | sed 's/^/   /' || true
kill "${sims[@]}" 2>/dev/null || true
sims=()
unset WINEPATH QT_PLUGIN_PATH
done_step

step "installer"
installer=$(echo "$build_dir"/virdelo-*-win64.exe)
echo "   $installer: $(du -h "$installer" | cut -f1)"
wine "$installer" /S
wineserver -w
program_dir="$WINEPREFIX/drive_c/Program Files/VIRDELO"
[ -f "$program_dir/virdelo.exe" ] || fail "the installer put no virdelo.exe in $program_dir"
[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/VIRDELO.lnk" ] \
  || fail "no Start-menu entry"
echo "   installed: $(find "$program_dir" -type f | wc -l) files, $(du -sh "$program_dir" | cut -f1)"
done_step

step "the installed program against the simulator"
user_dir=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Local | grep -v /Public/ | head -1)
archive=$user_dir/VIRDELO/descargas
start_sim COM1 --samples 200 --interval 1000 --dump-file "$out/sim-dump.txt"
# The program's trace, on standard error: asked for in Qt's own rules file,
# since wine does not hand QT_LOGGING_RULES to Qt.
mkdir -p "$user_dir/QtProject"
printf '[Rules]\nvirdelo.info=true\n' >"$user_dir/QtProject/qtlogging.ini"
run_program() {
  local log=$1; shift
  wine "C:\\Program Files\\VIRDELO\\virdelo.exe" "$@" >"$log" 2>&1 &
}
main_window() { xdotool search --name "QUIRANTE  V 1.0" 2>/dev/null | head -1; }
close_program() {
  wine taskkill /im virdelo.exe >/dev/null 2>&1 || true
  wait_for 20 sh -c '! pgrep -f "virdelo.exe" >/dev/null' || { wine taskkill /f /im virdelo.exe >/dev/null 2>&1 || true; }
  wineserver -w
}
run_program "$out/live.log" --port COM1 --connect
if wait_for 60 grep -a -q "trama en vivo: " "$out/live.log"; then
  echo "   $(grep -a -m1 "recepci" "$out/live.log")"
  echo "   $(grep -a -m1 "trama en vivo: " "$out/live.log")"
  sleep 1
  window=$(main_window)
  if [ -n "$window" ] && QT_QPA_PLATFORM=xcb "$grab" --grab "$window" "$out/main-window.png"; then
    echo "   main window: $out/main-window.png"
  else
    fail "no picture of the main window"
  fi
else
  fail "no live frame"
  cat "$out/live.log"
fi
close_program

run_program "$out/download.log" --port COM1 --connect --download
if wait_for 120 kept_downloads >/dev/null; then
  kept=$(kept_downloads | head -1)
  if cmp -s "$kept" "$out/sim-dump.txt"; then
    echo "   kept: $(basename "$kept"), $(stat -c %s "$kept") bytes, the same as the simulator sent"
  else
    fail "the kept download differs from what the simulator sent ($(stat -c %s "$kept") against $(stat -c %s "$out/sim-dump.txt") bytes)"
  fi
else
  fail "no download kept in $archive"
  cat "$out/download.log"
fi
close_program

if [ -n "${kept:-}" ]; then
  run_program "$out/reopen.log" "$(win_path "$kept")"
  if wait_for 60 sh -c 'xdotool search --name "DATOS DESCARGADOS" >/dev/null 2>&1'; then
    window=$(xdotool search --name "DATOS DESCARGADOS" | head -1)
    sleep 1
    QT_QPA_PLATFORM=xcb "$grab" --grab "$window" "$out/data-window.png" || true
    echo "   reopened: the data window shows it ($out/data-window.png)"
  else
    fail "the kept download did not open again"
    cat "$out/reopen.log"
  fi
  close_program
fi
done_step

step "uninstaller"
wine "$program_dir/Desinstalar.exe" /S
# It copies itself away and returns at once: wait for the folder to go.
wait_for 60 test ! -e "$program_dir" || fail "the program folder is still there: $(find "$program_dir" | head)"
[ -n "$(ls "$archive" 2>/dev/null)" ] || fail "the uninstaller took the downloads"
echo "   program removed; downloads kept: $(ls "$archive" | tr '\n' ' ')"
done_step

[ "$failures" -eq 0 ] || { echo "windows-check.sh: $failures failures"; exit 1; }
echo "windows-check.sh: all passed"
