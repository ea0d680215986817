// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC's local date and time of instants that come every second or so (the
// live frames). The system's time zone is asked once a minute: each local
// conversion otherwise reads the zone again (with the C library, a look at
// the zone file per call), and an offset changes only on a whole minute.

#include <QDateTime>

class LocalClock {
public:
    // The local date and time, with its offset from UTC, of milliseconds
    // since the epoch.
    QDateTime at(qint64 utcMs);

private:
    qint64 m_minute = 0; // of the offset held
    bool m_known = false;
    int m_offsetSeconds = 0;
};

// The instants of local dates and times read back in order (a live log's
// rows): the system's answer for the minute that holds each, asked once per
// minute, as the offset changes only on a whole minute.
class LocalTimeReader {
public:
    // As QDateTime(date, time) of the local zone; invalid where that is.
    QDateTime at(QDate date, QTime time);

private:
    qint64 m_minute = 0; // local minutes since the epoch, of the offset held
    bool m_known = false;
    bool m_valid = false;
    int m_offsetSeconds = 0;
};
