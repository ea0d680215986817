// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a case needs to know of the platform it runs on.

#include <QFile>
#include <QString>
#include <QTest>

// A case that drives Qt's own file dialog: Windows asks with its own.
#ifdef Q_OS_WIN
#define SKIP_WHERE_FILE_DIALOGS_ARE_NATIVE() QSKIP("Windows asks with its own dialog, which Qt Test cannot drive")
#else
#define SKIP_WHERE_FILE_DIALOGS_ARE_NATIVE() \
    do {                                     \
    } while (false)
#endif

// The folder the program keeps the user's settings in (XDG_CONFIG_HOME on
// Linux, APPDATA on Windows), for this process and what it starts.
inline void setSettingsFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    qputenv("XDG_CONFIG_HOME", path);
    qputenv("APPDATA", path);
}
