// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/archive.h"

#include "core/files.h"
#include "core/platform.h"

#include <QDir>
#include <QFileInfo>

QString defaultArchiveFolder()
{
    return platform::dataFolder() + QStringLiteral("/descargas");
}

QString archiveStamp(const QDateTime &when)
{
    // Year first, down to the second, so the names sort in time order.
    return when.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
}

QString archiveFileName(const QDateTime &when, bool endedEarly)
{
    // A download that ended early gets "parcial-" before the stamp.
    return QStringLiteral("descarga-%1%2.txt").arg(endedEarly ? QStringLiteral("parcial-") : QString(), archiveStamp(when));
}

Problem archiveFailure(const QString &path, const QString &reason, int systemError)
{
    return Problem::onFile(QStringLiteral("No se pudo guardar la descarga en"), path, reason, systemError);
}

Outcome<QString> archiveDownload(const QString &folder, const QByteArray &dump, const QDateTime &when, bool endedEarly)
{
    const QString name = archiveFileName(when, endedEarly);
    // A nonzero result is a system error. The problem then names the path the file would have had
    // in that folder.
    if (const int error = makeFolder(folder)) {
        const QString path = QDir(folder).filePath(name);
        const QString reason = QStringLiteral("no se pudo crear la carpeta \"%1\" (%2)")
                                   .arg(QDir::toNativeSeparators(folder), systemReason(error));
        return archiveFailure(path, reason, error);
    }
    AppendFile file;
    QString path;
    // Each step runs only if the one before it succeeded, and the first error is the one kept.
    int error = file.createFree(folder, name, &path);
    if (!error)
        error = file.appendBytes(dump.constData(), dump.size());
    if (!error)
        error = file.sync();
    file.release();
    // path stays empty when createFree made no file, and the message falls back to the name asked
    // for.
    if (error) {
        if (path.isEmpty())
            path = QDir(folder).filePath(name);
        else
            platform::removeFile(path); // a cut file is no download
        return archiveFailure(path, systemReason(error), error);
    }
    // Reached only after the bytes were written and synced without error.
    platform::syncFolder(folder);
    return path;
}
