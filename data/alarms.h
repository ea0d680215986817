// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channels' alarms, checked at every live frame: which channel is in
// alarm and why, and each change as it happens, for the alarms window, the
// notifications, the live recording and the alarm log.

#include "data/alarmstates.h"
#include "data/channelsettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// One change of a channel's alarm.
struct AlarmChange {
    qint64 ms = 0; // since the epoch, UTC
    int channel = 0; // from 1
    AlarmState state = AlarmState::Clear; // what it is now
    AlarmState was = AlarmState::Clear;
    double value = 0; // the channel's value (its reading for Open)
    double limit = 0; // the limit passed, or passed back
    // How far back inside the limit the value had to come, for a high or
    // low alarm; 0 otherwise.
    double hysteresis = 0;
    // Whether value and limit are readings (an open thermocouple), not values.
    bool inReadings() const;
    // Not a change of state: the user acknowledged the alarm the channel is
    // in ("Reconocer"), at `ms`; no value or limit.
    bool acknowledged = false;
};

// "alta", "baja", "abierto", "normal".
QString alarmStateWord(AlarmState state);
// That of the state a change left the channel in; "reconocida" for an
// acknowledgement.
QString alarmChangeWord(const AlarmChange &change);

class AlarmMonitor {
public:
    // New limits: every channel starts clear, and the next frame tells what
    // is in alarm.
    void setChannels(const ChannelSettings &channels);
    // Checks one frame (its readings and the values they gave), appending
    // each change to `changes`.
    void check(qint64 ms, const ChannelReadings &readings, const ChannelValues &values, QList<AlarmChange> &changes);
    const std::array<AlarmState, kChannelCount> &states() const { return m_states; }
    // Whether any channel has a limit at all: without, no check is made.
    bool watches() const { return m_watches; }

private:
    ChannelSettings m_channels{};
    std::array<AlarmState, kChannelCount> m_states{};
    bool m_watches = false;
};

// The alarms window's heading and a row for a change: time, channel, name,
// state, state before, value, limit and hysteresis, with the channel's
// decimals and unit.
QStringList alarmTableHeading();
QStringList alarmTableRow(const AlarmChange &change, const ChannelSettings &channels);

// The alarm log: "alarmas-2026-12-13.csv" in the archive folder, a row per
// change, appended as it happens; numbers with the channel's decimals.
QString alarmLogFileName(const QDate &day);
QByteArray alarmLogHeading();
QByteArray alarmLogRow(const AlarmChange &change, const ChannelSettings &channels);
