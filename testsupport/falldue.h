// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A rule's time passed without waiting for it: the named timer of `owner`,
// which must be running, falls due now.

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

inline QTimer *namedTimer(const QObject *owner, const char *name)
{
    return owner->findChild<QTimer *>(QLatin1String(name));
}

// A running timer falls due now; false when it was not running.
inline bool fallDue(QTimer *t)
{
    if (!t || !t->isActive())
        return false;
    t->stop(); // as a single-shot timer is when it fires
    return QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection);
}

inline bool fallDue(const QObject *owner, const char *name)
{
    return fallDue(namedTimer(owner, name));
}

// The names of the timers of `owner` (its children's too) that are running:
// none, and nothing it does later can come from a rule's time.
inline QStringList runningTimers(const QObject *owner)
{
    QStringList names;
    for (const QTimer *t : owner->findChildren<QTimer *>())
        if (t->isActive())
            names << t->objectName();
    return names;
}

// Every timer of `owner` that is running falls due once, named or not:
// what its rules do when their time has passed, done now.
inline int allFallDue(const QObject *owner)
{
    int fell = 0;
    for (QTimer *t : owner->findChildren<QTimer *>())
        fell += fallDue(t);
    return fell;
}
