#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, lints it, installs it with apt, runs the
# installed programs from /usr/bin (the application offscreen against the
# installed simulator, until one live frame arrives; then under Xvfb, to see
# Qt's own file dialog speak Spanish), then removes it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --packaging --package-checks
deb=$(scripts/package.sh | tail -n 1)
echo "package: $deb ($(stat -c %s "$deb") bytes)"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "== lintian"
status=0
lint=$(lintian --pedantic --fail-on error,warning,info,pedantic "$deb" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$lint" || true
[ "$status" -eq 0 ] || { echo "lintian found something to mend"; exit 1; }

echo "== install"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
trap 'DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq virdelo >/dev/null || true' EXIT
desktop-file-validate /usr/share/applications/virdelo.desktop
appstreamcli validate --pedantic --no-net /usr/share/metainfo/com.example.virdelo.metainfo.xml

# Everything below runs from elsewhere, with a bare environment: nothing of
# the build tree is reachable.
work=$(mktemp -d)
chmod 755 "$work"
cd "$work"
bare=(env -i PATH=/usr/bin:/bin HOME="$work" XDG_RUNTIME_DIR="$work")
run() { "${bare[@]}" "$@"; }
# In the background, ended by `kill` on $! (timeout passes the signal on) or
# after a minute at the latest, so nothing outlives the check.
start() { timeout 60 "$@" & }

echo "== /usr/bin/virdelo --version"
run /usr/bin/virdelo --version
echo "== /usr/bin/quirante-sim --help"
run /usr/bin/quirante-sim --help | head -n 3
set +e
run /usr/bin/virdelo --bogus 2>/dev/null
code=$?
set -e
[ "$code" -eq 2 ] || { echo "virdelo --bogus exited $code, not 2"; exit 1; }
echo "virdelo --bogus: exit 2"

# Waits until FILE holds a line matching PATTERN (10 s at most).
wait_for() {
  for _ in $(seq 100); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

echo "== the installed application against the installed simulator"
start "${bare[@]}" /usr/bin/quirante-sim --interval 300 >sim.out 2>&1
sim=$!
wait_for sim.out '^/dev/'
port=$(head -n 1 sim.out)
start "${bare[@]}" QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="virdelo.info=true" \
  setsid /usr/bin/virdelo --port "$port" --connect </dev/null >app.out 2>&1
app=$!
ok=0
wait_for app.out 'trama en vivo: ' && ok=1
kill "$app" 2>/dev/null || true
grep -m 1 'trama en vivo' app.out || cat app.out

# As a user without access to the port, started as a launcher would start
# it (no terminal): the error it shows carries the dialout hint.
if id nobody >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ]; then
  chmod 600 "$port"
  start runuser -u nobody -- "${bare[@]}" QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="virdelo.info=true" \
    setsid /usr/bin/virdelo --port "$port" --connect </dev/null >denied.out 2>&1
  denied=$!
  wait_for denied.out 'dialout' || ok=0
  kill "$denied" 2>/dev/null || true
  grep -m 1 'error:' denied.out || { cat denied.out; ok=0; }
fi
kill "$sim" 2>/dev/null || true
wait 2>/dev/null || true

echo "== Qt's file dialog in the installed program speaks Spanish"
cat >dialog.sh <<'SCRIPT'
# Under Xvfb: the port dialog opens at start; Escape closes it, Ctrl+O in the
# main window opens the file dialog, whose buttons the trace lists.
QT_LOGGING_RULES="virdelo.info=true" /usr/bin/virdelo --port /dev/null >dialog.out 2>&1 &
app=$!
seen() { for _ in $(seq 100); do grep -q "$1" dialog.out && return 0; sleep 0.1; done; return 1; }
seen 'diálogo ' && xdotool key Escape
sleep 1
window=$(xdotool search --name 'QUIRANTE' | head -n 1)
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" ctrl+o
seen 'diálogo openDialog' || true
kill "$app" 2>/dev/null || true
wait
SCRIPT
run timeout 60 xvfb-run -a bash dialog.sh || true
grep 'diálogo' dialog.out || cat dialog.out
grep -q 'diálogo openDialog: &Abrir | Cancelar' dialog.out || { echo "the file dialog is not in Spanish"; ok=0; }
if pgrep -f "^/usr/bin/(virdelo|quirante-sim) " >/dev/null; then
  echo "a program of the package outlived the check"; pgrep -af "^/usr/bin/(virdelo|quirante-sim) "; ok=0
fi
[ "$ok" -eq 1 ] || { echo "package check failed"; exit 1; }
echo "package check passed"
