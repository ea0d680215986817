// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/timestamps.h"

#include "core/formats.h"

void MonthLengths::update()
{
    switch (month) {
    case 2:
        // Leap years by the two-digit field alone: 24 gives 29 days, 23 gives 28, and 00 gives 29.
        days = year % 4 == 0 ? 29 : 28;
        break;
    case 4:
    case 6:
    case 9:
    case 11:
        days = 30;
        break;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        days = 31;
        break;
    default:
        break; // keeps the last value
    }
}

namespace {
struct RateRow {
    int code;
    int minutes;
    const char *text;
};
// Each code names one interval and one text. rateText maps a code to its text, and
// intervalOfRateText maps the text back to minutes.
const RateRow kRates[] = {
    {1, 1, "CADA 1 MINUTO"},   {2, 5, "CADA 5 MINUTOS"},   {3, 10, "CADA 10 MINUTOS"},
    {4, 15, "CADA 15 MINUTOS"}, {5, 30, "CADA 30 MINUTOS"}, {6, 60, "CADA 60 MINUTOS"},
};
} // namespace

QString rateText(int rateCode)
{
    for (const RateRow &r : kRates) {
        if (r.code == rateCode)
            return QLatin1String(r.text);
    }
    return QString();
}

// An exact, case-sensitive comparison: any other text, including an empty one, gives 0.
int intervalOfRateText(const QString &text)
{
    for (const RateRow &r : kRates) {
        if (text == QLatin1String(r.text))
            return r.minutes;
    }
    return 0;
}


// Row 1 is already one interval after the start, so the start itself is not in the list. The
// seconds stay those of the start in every row.
QList<SampleTime> generateStamps(const SampleTime &start, int intervalMinutes, int rows, MonthLengths &lengths)
{
    int y = start.year, mo = start.month, d = start.day, h = start.hour, mi = start.minute;
    const int s = start.second;
    const bool foldsPast60 = intervalMinutes != 1;
    // Every carry tests for one exact value: the times every saved file
    // already holds were counted this way.
    auto carry = [&] {
        if (h == 24) {
            h = 0;
            ++d;
        }
        // lengths is refreshed for the current month before the day test, so the caller's struct
        // ends holding the last month reached.
        lengths.month = mo;
        lengths.year = y;
        lengths.update();
        if (d == lengths.days + 1) {
            d = 1;
            ++mo;
        }
        if (mo == 13) {
            mo = 1;
            ++y;
        }
    };
    QList<SampleTime> stamps;
    // qMax makes a negative row count reserve nothing; the loop then adds no rows.
    stamps.reserve(qMax(0, rows));
    for (int r = 1; r <= rows; ++r) {
        mi += intervalMinutes;
        // Only an exact 60 rolls the hour here. Example: 45 + 15 reaches 60 and becomes 0, while
        // 50 + 15 gives 65, which the fold below turns into 5 with the hour advanced.
        if (mi == 60) {
            mi = 0;
            ++h;
        }
        carry();
        if (foldsPast60) {
            if (mi > 60) {
                mi -= 60;
                ++h;
            }
            carry();
        }
        stamps.append({y, mo, d, h, mi, s});
    }
    return stamps;
}
