// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole files written and read back by tests.

#include "core/usersettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A missing file reads as "<missing>", which no test writes.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The user's settings file, as the user would have written it.
inline void writeSettings(const QString &lines)
{
    const QString path = openUserSettings()->fileName();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(writeFile(path, lines.toUtf8()));
}
