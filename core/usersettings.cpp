// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/usersettings.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/inifile.h"
#include "core/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

QString userSettingsPath()
{
    // By path: IniFormat by name would call the file VIRDELO.ini.
    return configFolder() + QStringLiteral("/VIRDELO.conf");
}

std::unique_ptr<QSettings> openUserSettings()
{
    const QString path = userSettingsPath();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray text = file.read(kSavedFileLimit);
        const QByteArray utf8 = iniTextAsUtf8(text);
        // QSettings reads UTF-8 alone: a file in Latin-1 is read from a copy.
        if (utf8 != text) {
            static QTemporaryDir copies;
            QFile copy(copies.filePath(QStringLiteral("VIRDELO.conf")));
            if (copy.open(QIODevice::WriteOnly | QIODevice::Truncate) && copy.write(utf8) == utf8.size()) {
                copy.close();
                return std::make_unique<QSettings>(copy.fileName(), QSettings::IniFormat);
            }
        }
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QString userSettingsReadOnlyReason()
{
    const QFileInfo file(userSettingsPath());
    const QFileInfo folder(file.absolutePath());
    // The file's own bits, not what this user may do: an administrator may
    // write anything, yet a file marked read-only is meant to stay so.
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (file.exists()) {
        if (file.isDir())
            return systemReason(EISDIR);
        QFile probe(file.filePath());
        if (const QString reason = openFailureReason(probe, QIODevice::ReadOnly); !reason.isEmpty())
            return reason;
        if (!file.isWritable() || !(file.permissions() & anyWrite))
            return QStringLiteral("el archivo es de solo lectura");
        // Edited in memory: none of a settings file is ever this large.
        if (file.size() > kSavedFileLimit)
            return QStringLiteral("el archivo pasa de %1 MB").arg(kSavedFileLimit / (1024 * 1024));
    }
    if (folder.exists() && (!folder.isWritable() || !(folder.permissions() & anyWrite)))
        return QStringLiteral("la carpeta \"%1\" es de solo lectura").arg(QDir::toNativeSeparators(folder.filePath()));
    return QString();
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
        reportErrorLater(Problem::onFile(QStringLiteral("No se pudo guardar lo que el programa recuerda (puerto, "
                                                        "carpetas, ventanas) en"),
                                         statePath(), writeFailureReason(statePath())));
}

Problem unreadableSettings()
{
    static bool told = false;
    const QString path = userSettingsPath();
    const QFileInfo info(path);
    if (told || !info.exists())
        return {};
    QFile file(path);
    QString reason;
    if (info.isDir())
        reason = systemReason(EISDIR);
    else
        reason = openFailureReason(file, QIODevice::ReadOnly);
    if (reason.isEmpty())
        return {};
    told = true;
    return Problem::onFile(QStringLiteral("No se pudo leer la configuración"), path, reason)
        .withLine(QStringLiteral("Se usan los valores de siempre."));
}
