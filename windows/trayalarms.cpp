// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/trayalarms.h"

#include "core/trace.h"

#include <QApplication>
#include <QSystemTrayIcon>

TrayAlarms::TrayAlarms(QObject *parent)
    : QObject(parent)
{
}

TrayAlarms::~TrayAlarms() = default;

QString TrayAlarms::titleOf(const QString &logger, const QString &summary)
{
    // With a logger name the title reads "<program name> (<logger>): <summary>"; with an empty
    // logger name it is the summary alone.
    return logger.isEmpty() ? summary : QStringLiteral("%1 (%2): %3").arg(QStringLiteral("VIRDELO"), logger, summary);
}

bool TrayAlarms::show(const QString &logger, const AlarmChange &change, const QString &summary, const QString &body)
{
    // Returns before any icon is made, so no icon exists on a system where it could never appear.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    // The icon and its click connection are made once, on the first balloon, so later balloons do
    // not connect the click again.
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(QApplication::windowIcon(), this);
        m_icon->setToolTip(QStringLiteral("VIRDELO"));
        connect(m_icon, &QSystemTrayIcon::messageClicked, this, [this] {
            if (m_channel > 0)
                emit acknowledgeRequested(m_channel);
        });
    }
    m_icon->show();
    const bool alarm = change.state != AlarmState::Clear;
    // Set before the balloon goes up, so a click acts on this balloon's channel; a clear sets 0,
    // and clicking that balloon then asks for nothing.
    m_channel = alarm ? change.channel : 0;
    const QString title = titleOf(logger, summary);
    // An alarm stays as long as the system lets a balloon stay; its end goes
    // after the usual ten seconds.
    m_icon->showMessage(title, body, alarm ? QSystemTrayIcon::Critical : QSystemTrayIcon::Information,
                        alarm ? 24 * 3600 * 1000 : 10000);
    qCInfo(lcVirdelo).noquote() << "notificación en el área de notificación:" << title << "-" << body;
    return true;
}
