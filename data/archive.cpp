// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/archive.h"

#include "core/files.h"
#include "data/export.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString defaultArchiveFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/descargas");
}

QString archiveStamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
}

QString archiveFileName(const QDateTime &when, bool partial)
{
    return QStringLiteral("descarga-%1%2.txt").arg(partial ? QStringLiteral("parcial-") : QString(), archiveStamp(when));
}

QString freePath(const QString &folder, const QString &fileName)
{
    QString path = QDir(folder).filePath(fileName);
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = QDir(folder).filePath(QFileInfo(fileName).completeBaseName() + QStringLiteral("-%1.txt").arg(n));
    return path;
}

QString freeArchivePath(const QString &folder, const QDateTime &when, bool partial)
{
    return freePath(folder, archiveFileName(when, partial));
}

QString archiveFailure(const QString &path, const QString &reason)
{
    return fileFailure(QStringLiteral("No se pudo guardar la descarga en"), path, reason);
}

QString archiveDownload(const QString &folder, const QByteArray &dump, const QDateTime &when, bool partial)
{
    const QString path = freeArchivePath(folder, when, partial);
    if (const int error = makeFolder(folder)) {
        const QString reason = QStringLiteral("no se pudo crear la carpeta \"%1\" (%2)")
                                   .arg(QDir::toNativeSeparators(folder), systemReason(error));
        throw FileError(archiveFailure(path, reason), path, reason);
    }
    try {
        writeFileReplacing(path, dump);
    } catch (const FileError &e) {
        throw FileError(archiveFailure(path, e.reason()), path, e.reason());
    }
    return path;
}
