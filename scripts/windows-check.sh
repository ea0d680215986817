#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the Windows build (scripts/windows-build.sh) under wine, on a virtual
# display, in a fresh wine prefix and home, against the Linux simulated logger:
#   1. the tests as Windows programs, on the virtual display, the serial port's against
#      the simulator on a pseudo-terminal that wine calls COM2; those left
#      out are listed with the reason;
#   2. the installer and the program signed with a certificate made here,
#      and the signatures verified;
#   3. the installer, silently, for the current user only (/CurrentUser):
#      nothing written for all users;
#   4. the installed program: --help in a console; with COM1 joined to the
#      simulator it connects, shows a live frame (a picture of its main
#      window is taken), says how much processor time a frame costs it and
#      wineserver, tells an alarm in the notification area, downloads 200
#      records, keeps them in Documents\VIRDELO byte for byte as the
#      simulator sent them, opens the kept file again, offers to save it
#      there under a proposed name, writes an Excel workbook that openpyxl
#      reads back and a test report whose first page is made a picture;
#   5. the uninstaller: the program goes, the downloads stay;
#   6. the first release's installer (tests/windows), then this one over it
#      for all users: one install, updated, with the user's settings and the
#      downloads moved to Documents\VIRDELO.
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
# Wine links Documents and the desktop to the home's: a home of its own.
export HOME=$tmp/home
mkdir -p "$HOME"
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
# Text smoothed as a Windows desktop has it from the start (ClearType); a new
# wine prefix draws text unsmoothed, where small bold type looks regular.
for value in "FontSmoothing /d 2" "FontSmoothingType /t REG_DWORD /d 2" \
             "FontSmoothingGamma /t REG_DWORD /d 1400" "FontSmoothingOrientation /t REG_DWORD /d 1"; do
  # shellcheck disable=SC2086
  wine reg add 'HKCU\Control Panel\Desktop' /v $value /f >/dev/null
done
wineserver -w
done_step

step "tests as Windows programs"
# The tests find Qt's DLLs and plugins where windows-build.sh built them.
# Wine's Z: is the root: the name is made here, not asked of winepath, which
# now and then answers nothing while the server is busy.
win_path() { local p; p=$(realpath -ms "$1"); printf 'Z:%s\n' "${p//\//\\}"; }
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="$(win_path "$qt_prefix/bin");$(win_path "$gcc_dir");$(win_path "$pthread_dir")"
export QT_PLUGIN_PATH=$(win_path "$qt_prefix/plugins")
start_sim COM2 --interval 500 --chunk 14
for exe in "$build_dir"/tests/tst_*.exe; do
  name=$(basename "$exe" .exe)
  # QtTest writes through OutputDebugString under wine: to a file instead.
  if VIRDELO_TEST_PORT=COM2 wine "$exe" -o "$(win_path "$out/$name.txt"),txt" >"$out/$name.log" 2>&1; then
    echo "   $name: $(grep -E '^Totals' "$out/$name.txt")"
  else
    fail "$name"
    cat "$out/$name.txt" "$out/$name.log" 2>/dev/null | tail -60 || true
  fi
done
echo "   left out:"
sed 's/^/     /' "$build_dir/tests/left-out.txt"
grep -h "receive path\|whole frames" "$out/tst_serialport.txt" | sed 's/^/   /' || true
kill "${sims[@]}" 2>/dev/null || true
sims=()
unset WINEPATH QT_PLUGIN_PATH
done_step

step "signature"
installer=$(echo "$build_dir"/virdelo-*-win64.exe)
openssl req -x509 -newkey rsa:2048 -nodes -days 7 -subj "/CN=VIRDELO (prueba)" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$tmp/sign.key" -out "$tmp/sign.pem" >/dev/null 2>&1
VIRDELO_SIGN_CERT=$tmp/sign.pem VIRDELO_SIGN_KEY=$tmp/sign.key cmake --build "$build_dir" --target installer >/dev/null
for signed in "$installer" "$build_dir/stage/virdelo.exe"; do
  if osslsigncode verify -CAfile "$tmp/sign.pem" -in "$signed" >"$out/verify.txt" 2>&1 \
     && grep -q "Signature verification: ok" "$out/verify.txt"; then
    echo "   $(basename "$signed"): signed, $(grep -m1 "Subject:" "$out/verify.txt" | sed 's/^[[:space:]]*//'), verified"
  else
    fail "the signature of $signed"
    cat "$out/verify.txt"
  fi
done
done_step

step "installer, for the current user only"
echo "   $installer: $(du -h "$installer" | cut -f1)"
wine "$installer" /S /CurrentUser
wineserver -w
profile=$(ls -d "$WINEPREFIX"/drive_c/users/* | grep -v /Public | head -1)
program_dir=$profile/AppData/Local/Programs/VIRDELO
start_menu=$profile/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/VIRDELO
[ -f "$program_dir/virdelo.exe" ] || fail "the installer put no virdelo.exe in $program_dir"
for link in VIRDELO.lnk "Desinstalar VIRDELO.lnk"; do
  [ -f "$start_menu/$link" ] || fail "no $link in the user's Start menu"
done
[ ! -e "$WINEPREFIX/drive_c/Program Files/VIRDELO" ] || fail "a per-user install wrote to Program Files"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\VIRDELO'
if wine reg query "HKLM\\$uninstall_key" >/dev/null 2>&1; then fail "a per-user install wrote to HKLM"; fi
wine reg query "HKCU\\$uninstall_key" >"$out/uninstall-key.txt" 2>&1 || fail "no uninstall entry for the user"
echo "   installed: $(find "$program_dir" -type f | wc -l) files, $(du -sh "$program_dir" | cut -f1);" \
     "Apps & features:$(tr -d '\r' <"$out/uninstall-key.txt" | grep -E 'EstimatedSize|Publisher' | sed -E 's/^ +([A-Za-z]+) +REG_[A-Z]+ +/ \1=/' | tr -d '\n')"
done_step

step "the installed program"
user_dir=$profile/AppData/Local
documents=$(readlink -f "$profile/Documents")
archive=$documents/VIRDELO/descargas
program_exe="$(win_path "$program_dir/virdelo.exe")"
# The program's trace, on standard error: asked for in Qt's own rules file,
# since wine does not hand QT_LOGGING_RULES to Qt.
mkdir -p "$user_dir/QtProject"
printf '[Rules]\nvirdelo.info=true\n' >"$user_dir/QtProject/qtlogging.ini"
# Channel 1 in alarm from its first reading.
settings_dir=$profile/AppData/Roaming/VIRDELO
mkdir -p "$settings_dir"
printf '[canales]\n1\\alarma_alta=-100000\n' >"$settings_dir/VIRDELO.conf"
run_program() {
  local log=$1; shift
  wine "$program_exe" "$@" >"$log" 2>&1 &
}
# Takes the proposed name in the file dialog $1 (as the trace names it) with
# Enter; the file it wrote in Documents\VIRDELO, ending .$2, in $saved.
save_as_proposed() {
  local dialog=$1 suffix=$2
  saved=
  if ! wait_for 20 grep -a -q "diálogo de archivo $dialog: " "$out/reopen.log"; then
    fail "no $dialog opened"
    return 1
  fi
  sleep 2
  xdotool key Return
  if ! wait_for 30 sh -c 'ls "$0"/*."$1" >/dev/null 2>&1' "$documents/VIRDELO" "$suffix"; then
    fail "$dialog wrote no .$suffix file in $documents/VIRDELO"
    return 1
  fi
  sleep 1
  saved=$(ls "$documents"/VIRDELO/*."$suffix" | head -1)
}
main_window() { xdotool search --name "QUIRANTE  V 1.0" 2>/dev/null | head -1; }
close_program() {
  wine taskkill /im virdelo.exe >/dev/null 2>&1 || true
  wait_for 20 sh -c '! pgrep -f "virdelo.exe" >/dev/null' || { wine taskkill /f /im virdelo.exe >/dev/null 2>&1 || true; }
  wineserver -w
}
# Processor time (user and system, in clock ticks) of the processes named.
cpu_ticks() { local t=0 p; for p in $(pgrep -f "$1"); do t=$((t + $(awk '{print $14 + $15}' "/proc/$p/stat" 2>/dev/null || echo 0))); done; echo "$t"; }

wine cmd /c "$program_exe" --help >"$out/help.txt" 2>&1 || true
if grep -q "COM1" "$out/help.txt" && grep -q "configuración del puerto" "$out/help.txt"; then
  echo "   --help in a console: $(grep -m1 -- "--port" "$out/help.txt" | tr -s ' ')"
else
  fail "--help in a console"
  cat "$out/help.txt"
fi

start_sim COM1 --samples 200 --interval 1000 --dump-file "$out/sim-dump.txt"
run_program "$out/live.log" --port COM1 --connect
if wait_for 60 grep -a -q "trama en vivo: " "$out/live.log"; then
  echo "   $(grep -a -m1 "recepci" "$out/live.log")"
  echo "   $(grep -a -m1 "trama en vivo: " "$out/live.log")"
  # A frame a second: processor time over 20 of them, with the pointer
  # resting on the main window (where Xvfb starts it) and then elsewhere:
  # wine follows a pointer over a window by looking at it 2.5 times a
  # second, which Windows does not.
  frame_cost() {
    local frames_before program_before server_before frames program_ms server_ms
    frames_before=$(grep -a -c "trama en vivo: " "$out/live.log")
    program_before=$(cpu_ticks 'virdelo.exe'); server_before=$(cpu_ticks wineserver)
    sleep 20
    frames=$(( $(grep -a -c "trama en vivo: " "$out/live.log") - frames_before ))
    program_ms=$(( ($(cpu_ticks 'virdelo.exe') - program_before) * 1000 / $(getconf CLK_TCK) ))
    server_ms=$(( ($(cpu_ticks wineserver) - server_before) * 1000 / $(getconf CLK_TCK) ))
    [ "$frames" -gt 0 ] \
      && echo "   processor time a frame over $frames frames, $1: program $((program_ms / frames)) ms, wineserver $((server_ms / frames)) ms"
  }
  sleep 5 # past the first frame's drawing and its alarm's notification
  frame_cost "the pointer on the window" || true
  xdotool mousemove 0 0
  frame_cost "the pointer elsewhere" || true
  window=$(main_window)
  if [ -n "$window" ] && QT_QPA_PLATFORM=xcb "$grab" --grab "$window" "$out/main-window.png"; then
    echo "   main window: $out/main-window.png"
  else
    fail "no picture of the main window"
  fi
  if grep -a -q "notificación en el área de notificación: VIRDELO (COM1): Alarma alta" "$out/live.log"; then
    echo "   $(grep -a -m1 "notificación en el área" "$out/live.log")"
  else
    fail "no alarm in the notification area"
  fi
else
  fail "no live frame"
  cat "$out/live.log"
fi
close_program
rm "$settings_dir/VIRDELO.conf"

run_program "$out/download.log" --port COM1 --connect --download
if wait_for 120 kept_downloads >/dev/null; then
  kept=$(kept_downloads | head -1)
  if cmp -s "$kept" "$out/sim-dump.txt"; then
    echo "   kept: $(win_path "$kept"), $(stat -c %s "$kept") bytes, the same as the simulator sent"
  else
    fail "the kept download differs from what the simulator sent ($(stat -c %s "$kept") against $(stat -c %s "$out/sim-dump.txt") bytes)"
  fi
else
  fail "no download kept in $archive"
  cat "$out/download.log"
fi
close_program

if [ -n "${kept:-}" ]; then
  # Connected, so that no port dialog stands in front of the data window.
  run_program "$out/reopen.log" --port COM1 --connect "$(win_path "$kept")"
  if wait_for 60 sh -c 'xdotool search --name "DATOS DESCARGADOS" >/dev/null 2>&1'; then
    window=$(xdotool search --name "DATOS DESCARGADOS" | head -1)
    sleep 1
    QT_QPA_PLATFORM=xcb "$grab" --grab "$window" "$out/data-window.png" || true
    echo "   reopened: the data window shows it ($out/data-window.png)"
    # GUARDAR: the system's dialog, in Documents\VIRDELO, with a name.
    # No window manager here: the focus is given, not asked for.
    xdotool windowfocus --sync "$window"; xdotool key --clearmodifiers ctrl+g
    if wait_for 20 grep -a -q "diálogo de archivo saveDialog: " "$out/reopen.log"; then
      echo "   $(grep -a -m1 "diálogo de archivo saveDialog" "$out/reopen.log")"
      grep -a -m1 "diálogo de archivo saveDialog" "$out/reopen.log" | grep -q 'Documents\\VIRDELO\\VIRDELO .*\.txt' \
        || fail "GUARDAR's dialog is not in Documents\\VIRDELO with a name"
      sleep 2
      xdotool key Escape
    else
      fail "GUARDAR opened no dialog"
    fi
    # The workbook: its dialog's proposed name taken with Enter.
    sleep 1
    xdotool windowfocus --sync "$window"; xdotool key --clearmodifiers ctrl+shift+e
    if save_as_proposed excelDialog xlsx; then
      workbook=$saved
      if /usr/bin/python3 - "$workbook" "$kept" >"$out/workbook.txt" 2>&1 <<'PY'
import sys, datetime, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = [r for r in sheet.iter_rows(values_only=True)]
data = [r for r in rows if any(isinstance(v, datetime.datetime) for v in r)]
assert len(data) == 200, f"{len(data)} dated rows"
when = next(v for v in data[0] if isinstance(v, datetime.datetime))
numbers = [v for v in data[0] if isinstance(v, (int, float)) and not isinstance(v, bool)]
assert len(numbers) >= 16, data[0]
print(f"{len(data)} dated rows, the first {when:%d/%m/%Y %H:%M:%S} with {len(numbers)} numbers")
PY
      then
        echo "   workbook: $(basename "$workbook"): $(cat "$out/workbook.txt")"
      else
        fail "the workbook does not read back"
        cat "$out/workbook.txt"
      fi
    fi
    # The test report: its details taken as they are, its proposed name
    # taken, its first page made a picture.
    sleep 1
    xdotool windowfocus --sync "$window"; xdotool key --clearmodifiers ctrl+i
    if wait_for 20 sh -c 'xdotool search --name "^Informe de ensayo$" >/dev/null 2>&1'; then
      sleep 1
      xdotool windowfocus --sync "$(xdotool search --name "^Informe de ensayo$" | head -1)"
      xdotool key Return
    fi
    if save_as_proposed reportDialog pdf; then
      report=$saved
      pdftoppm -r 72 -f 1 -l 1 -png -singlefile "$report" "$out/report-page"
      echo "   report: $(basename "$report"), $(pdfinfo "$report" 2>/dev/null | grep -E '^Pages' | tr -s ' ') ($out/report-page.png)"
    fi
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

step "upgrade over the earlier installer, for all users"
# The first release's layout: the program in Program Files for all users, a
# lone Start-menu link, downloads in %LOCALAPPDATA%\VIRDELO, settings in %APPDATA%.
build_abs=$root/$build_dir
sed -e "s|@PROJECT_VERSION@|1.0.0|g" -e "s|@VIRDELO_INSTALLER@|$out/virdelo-earlier.exe|g" \
    -e "s|@VIRDELO_ICO@|$build_abs/app/virdelo.ico|g" -e "s|@PROJECT_SOURCE_DIR@|$root|g" \
    -e "s|@CMAKE_CURRENT_BINARY_DIR@|$build_abs/packaging/windows|g" \
    tests/windows/earlier-installer.nsi.in >"$out/earlier.nsi"
all_dir=$WINEPREFIX/drive_c/Program\ Files/VIRDELO
all_menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
if makensis -V2 "$out/earlier.nsi" >"$out/earlier-makensis.log" 2>&1; then
  wine "$out/virdelo-earlier.exe" /S
  wineserver -w
  [ -f "$all_dir/virdelo.exe" ] && [ -f "$all_menu/VIRDELO.lnk" ] || fail "the earlier installer installed nothing"
  old_archive=$user_dir/VIRDELO
  rm -rf "$old_archive"
  mv "$documents/VIRDELO" "$old_archive"
  old_files=$(cd "$old_archive" && find . -type f | sort)
  printf '[canales]\n1\\nombre=horno\n1\\alarma_alta=-100000\n' >"$settings_dir/VIRDELO.conf"
  wine "$installer" /S /AllUsers
  wineserver -w
  entry=$(wine reg query "HKLM\\$uninstall_key" /v EstimatedSize 2>/dev/null | tr -d '\r' | grep -c EstimatedSize || true)
  [ "$entry" = 1 ] || fail "the upgrade did not update the entry in Apps & features"
  [ ! -e "$all_menu/VIRDELO.lnk" ] || fail "the earlier lone Start-menu link is still there"
  [ -f "$all_menu/VIRDELO/VIRDELO.lnk" ] || fail "no Start-menu folder after the upgrade"
  [ ! -e "$program_dir" ] || fail "the upgrade went to the user's folder, not over the earlier install"
  cmp -s "$all_dir/virdelo.exe" "$build_dir/stage/virdelo.exe" || fail "the upgrade left the earlier virdelo.exe"
  for p in "${sims[@]}"; do kill "$p" 2>/dev/null || true; done
  sims=()
  start_sim COM1 --samples 20 --interval 1000
  program_exe=$(win_path "$all_dir/virdelo.exe")
  run_program "$out/upgraded.log" --port COM1 --connect
  wait_for 60 grep -a -q "notificación en el área de notificación: " "$out/upgraded.log" || true
  close_program
  if grep -a -q "notificación en el área de notificación: .*horno" "$out/upgraded.log"; then
    echo "   settings kept: $(grep -a -m1 -o "Alarma alta: [^:]*" "$out/upgraded.log")"
  else
    fail "the upgraded program lost the settings"
    cat "$out/upgraded.log"
  fi
  new_files=$(cd "$documents/VIRDELO" 2>/dev/null && find . -type f | sort)
  if [ ! -e "$old_archive" ] && [ -n "$old_files" ] && [ "$(comm -23 <(echo "$old_files") <(echo "$new_files"))" = "" ]; then
    echo "   downloads kept: $(echo "$old_files" | wc -l) files moved from %LOCALAPPDATA%\\VIRDELO to Documents\\VIRDELO"
  else
    fail "the earlier downloads did not reach Documents\\VIRDELO"
    echo "$old_files"; echo "--"; echo "$new_files"
  fi
else
  fail "the earlier installer does not build"
  cat "$out/earlier-makensis.log"
fi
done_step

[ "$failures" -eq 0 ] || { echo "windows-check.sh: $failures failures"; exit 1; }
echo "windows-check.sh: all passed"
