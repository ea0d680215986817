// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/instrumentmath.h"

#include <cmath>

namespace instrument {

double scaleFraction(double value, double min, double max)
{
    // The negated test also sends a NaN bound and an empty or reversed scale (min 10, max 10 or
    // max 5) to the scale's start.
    if (!(max > min))
        return 0.0;
    const double f = (value - min) / (max - min);
    // A NaN value lands at the start too; a value past the end, such as 150 on 0..100 giving 1.5,
    // is held at 1.
    if (std::isnan(f) || f < 0.0)
        return 0.0;
    return f > 1.0 ? 1.0 : f;
}

double dialAngle(double value, double min, double max)
{
    // Fraction 0 gives 150 degrees, 0.5 gives 90 (straight up) and 1 gives 30.
    return 150.0 - 120.0 * scaleFraction(value, min, max);
}

int barHeight(double value, double min, double max, int tubeHeight)
{
    return int(std::lround(scaleFraction(value, min, max) * tubeHeight));
}

double tickValue(int tick, int steps, double min, double max)
{
    return steps <= 0 ? min : min + (max - min) * tick / steps;
}

} // namespace instrument
