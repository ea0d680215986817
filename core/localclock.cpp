// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/localclock.h"

QDateTime LocalClock::at(qint64 utcMs)
{
    // Whole minutes counted down, so that instants before the epoch fall in
    // the minute that holds them.
    const qint64 minute = utcMs >= 0 ? utcMs / 60000 : -((-utcMs + 59999) / 60000);
    if (!m_known || minute != m_minute) {
        m_offsetSeconds = QDateTime::fromMSecsSinceEpoch(minute * 60000).offsetFromUtc();
        m_minute = minute;
        m_known = true;
    }
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::OffsetFromUTC, m_offsetSeconds);
}

QDateTime LocalTimeReader::at(QDate date, QTime time)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime(date, time);
    constexpr qint64 kEpochDay = 2'440'588; // 1970-01-01 as a Julian day
    const qint64 localMs = (date.toJulianDay() - kEpochDay) * 86'400'000LL
        + time.msecsSinceStartOfDay();
    const qint64 minute = localMs >= 0 ? localMs / 60000 : -((-localMs + 59999) / 60000);
    if (!m_known || minute != m_minute) {
        const QDateTime start(date, QTime(time.hour(), time.minute()));
        m_valid = start.isValid();
        m_offsetSeconds = m_valid ? start.offsetFromUtc() : 0;
        m_minute = minute;
        m_known = true;
    }
    if (!m_valid)
        return QDateTime(date, time); // in a gap the zone makes: its own answer
    return QDateTime::fromMSecsSinceEpoch(localMs - m_offsetSeconds * 1000LL, Qt::OffsetFromUTC, m_offsetSeconds);
}
