#include "data/archive.h"

#include "core/errors.h"
#include "data/export.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString defaultArchiveFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/descargas");
}

QString archiveFileName(const QDateTime &when, bool partial)
{
    return QStringLiteral("descarga-%1%2.txt")
        .arg(partial ? QStringLiteral("parcial-") : QString(), when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
}

QString archiveDownload(const QString &folder, const QByteArray &dump, const QDateTime &when, bool partial)
{
    const QString base = archiveFileName(when, partial);
    QString path = QDir(folder).filePath(base);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QFileInfo(base).completeBaseName() + QStringLiteral("-%1.txt").arg(n));
    try {
        if (!QDir().mkpath(folder))
            throw AppError(QStringLiteral("no se pudo crear la carpeta"));
        writeFileReplacing(path, dump);
    } catch (const AppError &e) {
        throw AppError(QStringLiteral("No se pudo guardar la descarga en \"%1\": %2").arg(QDir::toNativeSeparators(path), e.message()));
    }
    return path;
}
