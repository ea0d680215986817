// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/alarmnotifier.h"


#include <QDateTime>

#ifdef VIRDELO_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace {
// kService is also the interface name in every call and signal match below, since the freedesktop
// notification service uses the same string for its bus name and its interface.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// The key of the acknowledge action: send pairs it with its label, and takeAction compares the
// invoked key against it.
const QString kAcknowledge = QStringLiteral("reconocer");
} // namespace

AlarmNotifier::AlarmNotifier(QObject *parent)
    : QObject(parent)
{
    m_pending.setParent(this); // a child, to be found by name
    m_pending.setObjectName(QStringLiteral("pendingTimer"));
    // Single shot because sendPending restarts it itself for the nearest channel still waiting, so
    // this one timer serves every channel.
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, &AlarmNotifier::sendPending);
#ifdef VIRDELO_DBUS
    // ActionInvoked carries the service's notification id and the action key; takeAction matches
    // that id against each channel's shown id, so actions on notifications that no channel holds
    // do nothing.
    QDBusConnection::sessionBus().connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this,
                                          SLOT(takeAction(uint, QString)));
#endif
}

void AlarmNotifier::takeAction(uint id, const QString &action)
{
    // Clicking an alarm's notification acknowledges it too.
    if ((action != kAcknowledge && action != QLatin1String("default")) || id == 0)
        return;
    // Index k is channel k + 1 in the signal, e.g. a matching id in index 2 emits
    // acknowledgeRequested(3); every channel holding that id asks.
    for (size_t k = 0; k < m_channels.size(); ++k)
        if (m_channels[k].shown == id)
            emit acknowledgeRequested(int(k + 1));
}

void AlarmNotifier::withdraw(int channel)
{
    // The channel is 1-based, from 1 to kChannelCount, as everywhere in this class.
    Channel &c = m_channels[size_t(channel - 1)];
    // Clearing pending keeps sendPending from telling an alarm that was already acknowledged; the
    // shared timer keeps running for the other channels.
    c.pending = false;
#ifdef VIRDELO_DBUS
    // shown is not reset here, so the channel's next send still passes it as the id to replace.
    if (c.shown != 0) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("CloseNotification"));
        call << c.shown;
        // Sent with a 2000 ms timeout, and neither the reply nor any error is looked at.
        QDBusConnection::sessionBus().asyncCall(call, 2000);
    }
#endif
}

QString AlarmNotifier::summaryOf(const AlarmChange &change, const ChannelSettings &channels)
{
    const QString name = channels[size_t(change.channel - 1)].name;
    switch (change.state) {
    case AlarmState::High:
        return QStringLiteral("Alarma alta: %1").arg(name);
    case AlarmState::Low:
        return QStringLiteral("Alarma baja: %1").arg(name);
    case AlarmState::Open:
        return QStringLiteral("Termopar abierto: %1").arg(name);
    case AlarmState::Clear:
        // Clear leaves the switch, so the end text is also what any unlisted state gets.
        break;
    }
    return QStringLiteral("Fin de la alarma: %1").arg(name);
}

QString AlarmNotifier::bodyOf(const AlarmChange &change, const ChannelSettings &channels)
{
    const ChannelSetting &s = channels[size_t(change.channel - 1)];
    // This flag is passed to channelValueText for the value and the limit, but not for the
    // hysteresis.
    const bool reading = change.inReadings();
    // fromMSecsSinceEpoch gives local time, so e.g. a change at 14:03:07 local reads "a las
    // 14:03:07".
    const QString time = QDateTime::fromMSecsSinceEpoch(change.ms).toString(QStringLiteral("HH:mm:ss"));
    QString limit = channelValueText(s, change.limit, reading);
    // The end of a high or low alarm comes inside the limit by the hysteresis.
    if (change.state == AlarmState::Clear && !reading && change.hysteresis > 0)
        limit += QStringLiteral(" con histéresis %1").arg(channelValueText(s, change.hysteresis));
    return QStringLiteral("Canal %1: %2, límite %3, a las %4")
        .arg(QString::number(change.channel), channelValueText(s, change.value, reading), limit, time);
}

void AlarmNotifier::notify(const AlarmChange &change, const ChannelSettings &channels)
{
    // The settings are kept so that an alarm held back and sent later from sendPending is worded
    // with the names given here.
    m_names = channels;
    Channel &c = m_channels[size_t(change.channel - 1)];
    // An end is told only when the alarm it ends was told; a pending alarm is dropped, so one that
    // came and went within the minute gives no notification at all.
    if (change.state == AlarmState::Clear) {
        c.pending = false;
        if (c.told) {
            c.told = false;
            send(change, channels);
        }
        return;
    }
    // lastAlarmMs starts at -60000, so a first alarm at any time from 0 on is told at once; after
    // one told at 0, another at 20000 gives 20000 < 60000 and waits.
    if (change.ms - c.lastAlarmMs >= kPerChannelMs) {
        c.lastAlarmMs = change.ms;
        c.told = true;
        c.pending = false;
        send(change, channels);
        return;
    }
    // Within the minute: told when it is up, if still in alarm.
    c.pending = true;
    c.latest = change;
    // Example: told at 0, new alarm at 20000: due = 0 + 60000 - 20000 = 40000 ms, always above 0
    // in this branch.
    const qint64 due = c.lastAlarmMs + kPerChannelMs - change.ms;
    // The shared timer is only ever moved earlier; a channel due later than the running countdown
    // is found when sendPending reschedules.
    if (!m_pending.isActive() || m_pending.remainingTime() > due)
        m_pending.start(int(std::max<qint64>(0, due)));
}

void AlarmNotifier::sendPending()
{
    // next gathers the smallest wait among the channels not yet due; -1 means none, and then the
    // timer stays stopped.
    qint64 next = -1;
    for (Channel &c : m_channels) {
        if (!c.pending)
            continue;
        const qint64 now = clock();
        // The later of the clock and the change's own time counts, e.g. told at 0, clock at 59990:
        // due = 10, so it waits 10 ms more.
        const qint64 due = c.lastAlarmMs + kPerChannelMs - std::max(now, c.latest.ms);
        if (due > 0) {
            next = next < 0 ? due : std::min(next, due);
            continue;
        }
        c.pending = false;
        c.told = true;
        // The minute restarts from when the alarm was actually told, not from the change's time.
        c.lastAlarmMs = std::max(now, c.latest.ms);
        send(c.latest, m_names);
    }
    if (next >= 0)
        m_pending.start(int(next));
}

void AlarmNotifier::send(const AlarmChange &change, const ChannelSettings &channels)
{
    // asked always comes first; sent or unavailable follows later, from the reply handler or from
    // a queued call, never from inside send.
    emit asked(change);
#ifdef VIRDELO_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a connected session bus the code goes on to the desktop handler, as in a build
    // without D-Bus.
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
        // An alarm is critical: it stays until dismissed or acknowledged;
        // its end is normal and goes when the service decides.
        const bool alarm = change.state != AlarmState::Clear;
        // Urgency is a byte in the freedesktop hints: 2 (critical) for an alarm, 1 (normal) for
        // its end.
        const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(alarm ? 2 : 1)},
                                {QStringLiteral("category"), QStringLiteral("device")}};
        // Actions are key and label pairs: "default" is a click on the notification itself and
        // kAcknowledge is the button, both labelled "Reconocer".
        const QStringList actions = alarm ? QStringList{QStringLiteral("default"), QStringLiteral("Reconocer"), kAcknowledge,
                                                        QStringLiteral("Reconocer")}
                                          : QStringList();
        // The channel's previous id makes the service replace that notification; 0 asks for a new
        // one.
        const uint replaces = m_channels[size_t(change.channel - 1)].shown;
        // The Notify arguments, in order: application name, id to replace, icon, summary, body,
        // actions, hints and expiry, where 0 means never and -1 leaves it to the service.
        call << QStringLiteral("VIRDELO") << replaces << QStringLiteral("virdelo") << summaryOf(change, channels)
             << bodyOf(change, channels) << actions << hints << int(alarm ? 0 : -1);
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, change](QDBusPendingCallWatcher *w) {
            // deleteLater, because the watcher is still in the middle of delivering this signal.
            w->deleteLater();
            const QDBusPendingReply<uint> reply(*w);
            if (reply.isError()) {
                emit unavailable(change);
                return;
            }
            // The returned id is what later sends replace, withdraw closes and takeAction matches.
            m_channels[size_t(change.channel - 1)].shown = reply.value();
            emit sent(change);
        });
        return;
    }
#endif
    // An unset handler, or one that returns false, leaves the change unavailable.
    if (m_show && m_show(change, summaryOf(change, channels), bodyOf(change, channels))) {
        // Queued like the D-Bus answer, so listeners always hear sent after asked and after notify
        // has returned.
        QMetaObject::invokeMethod(this, [this, change] { emit sent(change); }, Qt::QueuedConnection);
        return;
    }
    // Told once the handler that saw the change has returned.
    QMetaObject::invokeMethod(this, [this, change] { emit unavailable(change); }, Qt::QueuedConnection);
}
