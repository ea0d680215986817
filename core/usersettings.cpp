// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/usersettings.h"

#include <QStandardPaths>

std::unique_ptr<QSettings> openUserSettings()
{
    // By path: IniFormat by name would call the file VIRDELO.ini.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         + QStringLiteral("/VIRDELO/VIRDELO.conf");
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}
