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
