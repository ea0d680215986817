// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/usersettings.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/platform.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <utility>

namespace {
QString configFolder()
{
    return platform::settingsFolder();
}

QString statePath()
{
    return configFolder() + QStringLiteral("/VIRDELO-estado.conf");
}

// Why `file` would not open in `mode`; empty when it opens.
QString openFailureReason(QFile &file, QIODevice::OpenMode mode)
{
    if (file.open(mode))
        return QString();
    return file.error() == QFileDevice::PermissionsError ? systemReason(EACCES) : file.errorString();
}

// errno is not kept by QSettings: the folder and the file are looked at.
QString writeFailureReason(const QString &path)
{
    if (const int error = makeFolder(QFileInfo(path).path()))
        return systemReason(error);
    QFile probe(path);
    const QString reason = openFailureReason(probe, QIODevice::Append);
    return reason.isEmpty() ? QStringLiteral("no se pudo escribir") : reason;
}
} // namespace

std::unique_ptr<QSettings> openUserSettings()
{
    // By path: IniFormat by name would call the file VIRDELO.ini.
    return std::make_unique<QSettings>(configFolder() + QStringLiteral("/VIRDELO.conf"), QSettings::IniFormat);
}

QVariant rememberedValue(const QString &key, const QVariant &fallback)
{
    const QSettings state(statePath(), QSettings::IniFormat);
    if (state.contains(key))
        return state.value(key);
    return openUserSettings()->value(key, fallback);
}

void remember(const QString &key, const QVariant &value)
{
    static bool told = false;
    QSettings state(statePath(), QSettings::IniFormat);
    if (state.value(key) == value && state.contains(key))
        return;
    state.setValue(key, value);
    state.sync();
    if (state.status() != QSettings::NoError && !std::exchange(told, true))
        reportErrorLater(fileFailure(QStringLiteral("No se pudo guardar lo que el programa recuerda (puerto, carpetas, "
                                                  "ventanas) en"),
                                   statePath(), writeFailureReason(statePath())));
}

QString unreadableSettingsMessage()
{
    static bool told = false;
    const QString path = openUserSettings()->fileName();
    const QFileInfo info(path);
    if (told || !info.exists())
        return QString();
    QFile file(path);
    QString reason;
    if (info.isDir())
        reason = systemReason(EISDIR);
    else
        reason = openFailureReason(file, QIODevice::ReadOnly);
    if (reason.isEmpty())
        return QString();
    told = true;
    return fileFailure(QStringLiteral("No se pudo leer la configuración"), path, reason)
        + QStringLiteral("\nSe usan los valores de siempre.");
}
