// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sample time stamps: the logger's start time stepped forward by the sampling
// interval once per row, with the logger software's own calendar carries.

#include "core/sampletime.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>


// The data window's calendar: `days` keeps its value between calls.
struct MonthLengths {
    int month = 0;
    int year = 0; // two-digit field
    int days = 0;
    // Days of `month` in `year`; a month outside 1..12 keeps `days`.
    void update();
};

// "CADA 1 MINUTO" ... "CADA 60 MINUTOS" for rate codes 1 to 6, else empty.
QString rateText(int rateCode);
// Interval in minutes named by a rate text, 0 when the text names none.
int intervalOfRateText(const QString &text);

// Date and time of rows 1 to `rows` for an interval of N minutes. With N = 1
// a minute past 60 is never folded back (steps 6 and 7 of the longer
// intervals are absent there).
QList<SampleTime> generateStamps(const SampleTime &start, int intervalMinutes, int rows, MonthLengths &lengths);
