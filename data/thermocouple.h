// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The letter-designated thermocouples and their ITS-90 reference functions:
// the voltage a junction gives at a temperature with its reference junction
// at 0 °C (forward), and the temperature for a voltage (inverse). Millivolts
// and degrees Celsius throughout.

#include <optional>

enum class ThermocoupleType { B, E, J, K, N, R, S, T };

constexpr ThermocoupleType kThermocoupleTypes[] = {ThermocoupleType::B, ThermocoupleType::E, ThermocoupleType::J,
                                                   ThermocoupleType::K, ThermocoupleType::N, ThermocoupleType::R,
                                                   ThermocoupleType::S, ThermocoupleType::T};

char thermocoupleLetter(ThermocoupleType type);
// The type a letter names, either case.
std::optional<ThermocoupleType> thermocoupleTypeOf(char letter);

struct CelsiusRange {
    double low;
    double high;
    bool contains(double celsius) const { return celsius >= low && celsius <= high; }
};
// Where the forward function is defined.
CelsiusRange forwardRange(ThermocoupleType type);
// Where the inverse function is published, and so where a temperature is
// given: narrower than the forward range at the cold end of most types.
CelsiusRange inverseRange(ThermocoupleType type);

// The voltage at `celsius`; NaN outside the forward range.
double thermocoupleMillivolts(ThermocoupleType type, double celsius);
// The temperature for `millivolts`; NaN outside the inverse range. The
// published inverse polynomial, refined by one Newton step on the forward
// function, so that it agrees with the reference tables (which are the
// forward function) to well under 0.01 °C rather than the polynomial's
// published 0.02 to 0.1 °C.
double thermocoupleCelsius(ThermocoupleType type, double millivolts);
