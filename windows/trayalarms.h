// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Alarms told in the notification area, where the desktop has no
// notification service on a session bus (Windows): a balloon (a toast on
// Windows 10 and later) naming the logger, the channel and its value. The
// icon is there only while a balloon may need it; clicking the balloon
// acknowledges its channel's alarm, as "Reconocer" does.

#include "data/alarms.h"

#include <QObject>
#include <QString>

class QSystemTrayIcon;

class TrayAlarms : public QObject {
    Q_OBJECT
public:
    explicit TrayAlarms(QObject *parent = nullptr);
    ~TrayAlarms() override;

    // Shown now; false when the system has no notification area.
    bool show(const QString &logger, const AlarmChange &change, const QString &summary, const QString &body);
    // The balloon's title: the logger, then what happened.
    static QString titleOf(const QString &logger, const QString &summary);

signals:
    void acknowledgeRequested(int channel);

private:
    QSystemTrayIcon *m_icon = nullptr;
    int m_channel = 0; // whose alarm the last balloon told
};
