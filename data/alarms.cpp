// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/alarms.h"

#include "data/csvexport.h"

#include <algorithm>
#include <cmath>

// Clear, and any value the switch does not name, falls through to "normal".
QString alarmStateWord(AlarmState state)
{
    switch (state) {
    case AlarmState::High:
        return QStringLiteral("alta");
    case AlarmState::Low:
        return QStringLiteral("baja");
    case AlarmState::Open:
        return QStringLiteral("abierto");
    case AlarmState::Clear:
        break;
    }
    return QStringLiteral("normal");
}

QString alarmChangeWord(const AlarmChange &change)
{
    return change.acknowledged ? QStringLiteral("reconocida") : alarmStateWord(change.state);
}

// An Open state, or the clear that ends one, concerns the channel's raw reading rather than its
// value, so the log and the table format value and limit as readings.
bool AlarmChange::inReadings() const
{
    return state == AlarmState::Open || (state == AlarmState::Clear && was == AlarmState::Open);
}

// Every state goes back to Clear, so the first check after new limits reports each channel already
// past a limit as a fresh change from Clear. m_watches lets check skip whole frames when no
// channel has any alarm.
void AlarmMonitor::setChannels(const ChannelSettings &channels)
{
    m_channels = channels;
    m_states.fill(AlarmState::Clear);
    m_watches = std::any_of(channels.cbegin(), channels.cend(), [](const ChannelSetting &s) { return s.alarm.any(); });
}

void AlarmMonitor::check(qint64 ms, const ChannelReadings &readings, const ChannelValues &values,
                         QList<AlarmChange> &changes)
{
    if (!m_watches)
        return;
    // The order of the tests decides the state. An open reading wins over everything else. A NaN
    // value leaves High and Low as they were, and high is tested before low.
    for (size_t k = 0; k < size_t(kChannelCount); ++k) {
        const ChannelAlarm &a = m_channels[k].alarm;
        if (!a.any())
            continue;
        const AlarmState was = m_states[k];
        const double v = values[k];
        AlarmState now = was;
        double limit = 0;
        if (a.openReading && readings[k] >= *a.openReading) {
            now = AlarmState::Open;
            limit = *a.openReading;
        } else if (std::isnan(v)) {
            // A value out of range says nothing of the limits: the state stays.
            if (was == AlarmState::Open)
                now = AlarmState::Clear;
        } else if (a.high && (v > *a.high || (was == AlarmState::High && v > *a.high - a.hysteresis))) {
            // With high 80 and hysteresis 2, 80.1 enters High. Once High, 78.5 keeps it and 78
            // clears it, since the test is strict.
            now = AlarmState::High;
            limit = *a.high;
        } else if (a.low && (v < *a.low || (was == AlarmState::Low && v < *a.low + a.hysteresis))) {
            // Low mirrors it: with low 10 and hysteresis 2, 9.9 enters Low and the alarm holds
            // until the value reaches 12.
            now = AlarmState::Low;
            limit = *a.low;
        } else {
            now = AlarmState::Clear;
        }
        if (now == was)
            continue;
        AlarmChange c;
        c.ms = ms;
        c.channel = int(k + 1);
        c.state = now;
        c.was = was;
        // The raw reading is kept for Open, and for an Open that clears on a NaN value, which has
        // no value to show.
        c.value = now == AlarmState::Open || (was == AlarmState::Open && std::isnan(v)) ? readings[k] : v;
        // Equal states were skipped above, so a clear here always leaves High, Low or Open, and
        // its limit is that alarm's own.
        if (now == AlarmState::Clear) // the limit passed back
            limit = was == AlarmState::High ? *a.high : was == AlarmState::Low ? *a.low : *a.openReading;
        c.limit = limit;
        if (!c.inReadings())
            c.hysteresis = a.hysteresis;
        // The state is stored only where a change is appended, so states() and the changes handed
        // out stay in step.
        m_states[k] = now;
        changes.append(c);
    }
}

QString alarmLogFileName(const QDate &day)
{
    return QStringLiteral("alarmas-%1.csv").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

QByteArray alarmLogHeading()
{
    return "fecha_hora_pc,canal,nombre,estado,anterior,valor,limite,histeresis";
}

QByteArray alarmLogRow(const AlarmChange &change, const ChannelSettings &channels)
{
    // channel counts from 1, so it must lie within 1 to kChannelCount for this index.
    const ChannelSetting &s = channels[size_t(change.channel - 1)];
    const bool reading = change.inReadings();
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(change.ms);
    const QByteArray row = t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + ',' + QByteArray::number(change.channel) + ','
        + csvField(s.name) + ',' + alarmChangeWord(change).toLatin1() + ',' + alarmStateWord(change.was).toLatin1() + ',';
    // The row already ends in a comma, so ",," leaves value, limit and hysteresis as three empty
    // fields. Rows end in CRLF.
    if (change.acknowledged)
        return row + ",,\r\n";
    return row + channelValueNumber(s, change.value, reading) + ',' + channelValueNumber(s, change.limit, reading) + ','
        + (reading ? QByteArray() : channelValueNumber(s, change.hysteresis)) + "\r\n";
}

QStringList alarmTableHeading()
{
    return {QStringLiteral("Fecha y hora"), QStringLiteral("Canal"), QStringLiteral("Nombre"), QStringLiteral("Estado"),
            QStringLiteral("Antes"), QStringLiteral("Valor"), QStringLiteral("Límite"), QStringLiteral("Histéresis")};
}

QStringList alarmTableRow(const AlarmChange &change, const ChannelSettings &channels)
{
    const ChannelSetting &s = channels[size_t(change.channel - 1)];
    const bool reading = change.inReadings();
    // Value and limit are blank for an acknowledgement, and hysteresis is blank for readings as
    // well.
    return {QDateTime::fromMSecsSinceEpoch(change.ms).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            QString::number(change.channel),
            s.name,
            alarmChangeWord(change),
            alarmStateWord(change.was),
            change.acknowledged ? QString() : channelValueText(s, change.value, reading),
            change.acknowledged ? QString() : channelValueText(s, change.limit, reading),
            reading || change.acknowledged ? QString() : channelValueText(s, change.hysteresis)};
}
