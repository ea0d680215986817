// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fuzz target's own folder, in memory where the system has it: a target
// measures the program, not the disk, and never touches the user's files.

#include <QDir>
#include <QString>

inline QString scratchDirTemplate(const QString &target)
{
    const QDir memory(QStringLiteral("/dev/shm"));
    return (memory.exists() ? memory.path() : QDir::tempPath()) + QLatin1Char('/') + target + QStringLiteral("-XXXXXX");
}
