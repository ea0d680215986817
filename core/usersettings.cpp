// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/usersettings.h"

#include "core/errors.h"
#include "core/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>

#include <cerrno>

namespace {
QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/VIRDELO");
}

QString statePath()
{
    return configFolder() + QStringLiteral("/VIRDELO-estado.conf");
}

// Told after the handler that found it has returned: a box never opens
// inside a receive event or an event filter.
void tellOnce(bool &told, const QString &message)
{
    if (told)
        return;
    told = true;
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [message] { reportError(message); }, Qt::QueuedConnection);
    else
        reportError(message);
}

// errno is not kept by QSettings: the folder and the file are looked at.
QString writeFailureReason(const QString &path)
{
    if (const int error = makeFolder(QFileInfo(path).path()))
        return systemReason(error);
    QFile probe(path);
    if (!probe.open(QIODevice::Append))
        return probe.error() == QFileDevice::PermissionsError ? systemReason(EACCES) : probe.errorString();
    return QStringLiteral("no se pudo escribir");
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
    if (state.status() != QSettings::NoError)
        tellOnce(told, fileFailure(QStringLiteral("No se pudo guardar lo que el programa recuerda (puerto, carpetas, "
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
    else if (!file.open(QIODevice::ReadOnly))
        reason = file.error() == QFileDevice::PermissionsError ? systemReason(EACCES) : file.errorString();
    if (reason.isEmpty())
        return QString();
    told = true;
    return fileFailure(QStringLiteral("No se pudo leer la configuración"), path, reason)
        + QStringLiteral("\nSe usan los valores de siempre.");
}
