// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logger's own date and time, as a live frame and a dump's header both
// carry it.

#include <QDateTime>
#include <QString>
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
