// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader gets of the instruments drawn by hand (readouts,
// lamps, gauges, thermometers, the clocks, the indicators): a name (the
// widget's accessible name, else its caption) and a value as the widget
// shows it ("100,0 °C", "encendida"), through Qt's accessibility
// interfaces (widgets/announce.h tells their new values).

// Once, before the first window is shown.
void installInstrumentAccessibility();
