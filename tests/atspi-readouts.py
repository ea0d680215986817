#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the main window as a screen reader does, over the AT-SPI bus: waits
# until the sixteen channel readouts show a live frame's readings, prints
# every readout's name and value, and fails when one is missing or unnamed,
# or when a button has no name.
import re
import sys
import time

import pyatspi


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, -1)
    except NotImplementedError:
        return None


def walk(acc, depth=0):
    if acc is None or depth > 30:
        return
    yield acc
    for i in range(acc.childCount):
        yield from walk(acc.getChildAtIndex(i), depth + 1)


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    # Without a main loop nothing tells the cache of a program that came
    # later, nor of values that changed: asked afresh each time.
    desktop.clearCache()
    for app in desktop:
        if app is not None and (app.name or "").lower() == "virdelo":
            return app
    return None


deadline = time.monotonic() + 60
readouts = {}
while time.monotonic() < deadline:
    app = program()
    if app is not None:
        app.clearCache()
        readouts = {}
        everything = list(walk(app))
        for acc in everything:
            m = re.fullmatch(r"Canal (\d+)", acc.name or "")
            if m:
                readouts[int(m.group(1))] = text_of(acc)
        live = [v for v in readouts.values() if v and re.fullmatch(r"\d+ mV", v) and v != "50 mV"]
        if len(readouts) == 16 and len(live) == 16:
            break
    time.sleep(0.5)
else:
    print("readouts seen:", readouts, file=sys.stderr)
    sys.exit("the sixteen readouts did not show a live frame over AT-SPI")

failures = []
for k in range(1, 17):
    print(f"Canal {k}, {readouts[k]}")
named = {}
for acc in everything:
    role = acc.getRoleName()
    if acc.name in ("Recepción", "Nivel de Batería", "Fecha de PC", "Hora de PC", "Actividad de la descarga",
                    "CANALES EN LINEA", "Fecha reportada por el logger", "Hora reportada por el logger"):
        named[acc.name] = text_of(acc)
        print(f"{acc.name} ({role}), {text_of(acc)}")
    if role in ("push button", "toggle button", "check box", "radio button") and not (acc.name or "").strip():
        failures.append(f"a {role} without a name")
    if role in ("push button", "toggle button", "check box") and acc.name:
        print(f"{acc.name} ({role})")
for needed in ("Recepción", "Nivel de Batería", "Fecha de PC", "Hora de PC", "CANALES EN LINEA"):
    if needed not in named:
        failures.append(f"no {needed}")
if named.get("Recepción") not in ("encendida", "apagada"):
    failures.append(f"Recepción reads {named.get('Recepción')!r}")
if not re.fullmatch(r"\d+(,\d+)? %", named.get("Nivel de Batería") or ""):
    failures.append(f"Nivel de batería reads {named.get('Nivel de Batería')!r}")
if failures:
    sys.exit("\n".join(failures))
