// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Value-to-geometry arithmetic of the instrument widgets, kept out of paintEvent.

namespace instrument {

// Fraction of the scale [min, max] that value covers, limited to 0..1.
double scaleFraction(double value, double min, double max);

// Pointer angle of the 120-degree dial, in degrees counter-clockwise from the
// positive x axis: 150 at the scale's start, 30 at its end.
double dialAngle(double value, double min, double max);

// Height in pixels of a thermometer's liquid in a tube of tubeHeight pixels.
int barHeight(double value, double min, double max, int tubeHeight);

// Values of the major ticks: steps+1 labels from min to max.
double tickValue(int tick, int steps, double min, double max);

} // namespace instrument
