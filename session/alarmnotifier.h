// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Alarms told on the desktop: a notification through the freedesktop
// notification service on the session bus for each channel that enters an
// alarm (at most one per channel a minute, however often it comes and goes)
// and one when an alarm that was told clears. Each replaces the channel's
// previous one, so that they never stack; an alarm stays until dismissed
// or acknowledged with its "Reconocer" action. Asynchronous: nothing waits
// for the bus.

#include "data/alarms.h"
#include "data/channelsettings.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <array>
#include <functional>

class AlarmNotifier : public QObject {
    Q_OBJECT
public:
    explicit AlarmNotifier(QObject *parent = nullptr);

    // A change the session saw: told now, later (within the minute's
    // limit), or not at all (an alarm that cleared before it was told).
    void notify(const AlarmChange &change, const ChannelSettings &channels);
    static constexpr qint64 kPerChannelMs = 60 * 1000;
    // What the minute is counted against when a held-back alarm falls due.
    std::function<qint64()> clock = [] { return QDateTime::currentMSecsSinceEpoch(); };

    // The channel's alarm was acknowledged here: its notification goes.
    void withdraw(int channel);

    // Where the desktop has no notification service on a session bus
    // (Windows): what shows one there, true when it did. The minute's rule
    // and the texts are the same.
    using DesktopShow = std::function<bool(const AlarmChange &change, const QString &summary, const QString &body)>;
    void setDesktopShow(DesktopShow show) { m_show = std::move(show); }

    // The summary and body of a notification.
    static QString summaryOf(const AlarmChange &change, const ChannelSettings &channels);
    static QString bodyOf(const AlarmChange &change, const ChannelSettings &channels);

signals:
    // A notification asked of the desktop now; its answer comes as sent or
    // unavailable.
    void asked(const AlarmChange &change);
    // No notification service answered (or there is no session bus): the
    // change has to be seen some other way.
    void unavailable(const AlarmChange &change);
    // The service took a notification.
    void sent(const AlarmChange &change);
    // "Reconocer" pressed on a channel's notification.
    void acknowledgeRequested(int channel);

private slots:
    void takeAction(uint id, const QString &action);

private:
    void send(const AlarmChange &change, const ChannelSettings &channels);
    void sendPending();

    struct Channel {
        qint64 lastAlarmMs = -kPerChannelMs; // when an alarm was last told
        bool told = false; // the last told was an alarm, not yet cleared
        bool pending = false; // an alarm waiting for its minute
        AlarmChange latest; // the alarm waiting
        uint shown = 0; // the service's id of its last notification
    };
    std::array<Channel, kChannelCount> m_channels{};
    ChannelSettings m_names = defaultChannelSettings();
    QTimer m_pending;
    DesktopShow m_show;
};
