// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sample time stamps: the logger's start time stepped forward by the sampling
// interval once per row, with the logger software's own calendar carries.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// A date and time as the logger software counts them: year as the two-digit
// field, and no field ever checked against its range, so that an hour of 25
// or a day of 32 (which the carries let through) is kept as it is.
struct SampleTime {
    int year = 0; // two-digit field, 0 to 99 (more only by carrying)
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;

    // "DD/MM/YYYY" and "HH:MM:SS", as the grid shows them.
    QString dateText() const;
    QString timeText() const;
    // "YYYY-MM-DDTHH:MM:SS" with the same parts.
    QString isoText() const;
    // The real date and time, or an invalid one when the fields name none.
    QDateTime dateTime() const;
    bool operator==(const SampleTime &o) const
    {
        return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute
            && second == o.second;
    }
};

// The time that a date and a time text, or an ISO 8601 text, written by
// SampleTime names; none for any other text.
std::optional<SampleTime> sampleTimeOfTexts(QStringView date, QStringView time);
std::optional<SampleTime> sampleTimeOfIso(QStringView iso);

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
