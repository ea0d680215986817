// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files.h"

#include "core/platform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

QString systemReason(int error)
{
    // EACCES and EPERM share one reason. EDQUOT is only mapped where the platform defines it. Any
    // unlisted code yields its number and the C library's text for it.
    switch (error) {
    case ENOSPC:
        return QStringLiteral("el disco está lleno");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("se agotó la cuota de disco del usuario");
#endif
    case EFBIG:
        return QStringLiteral("el archivo supera el tamaño que el sistema permite");
    case EACCES:
    case EPERM:
        return QStringLiteral("no tiene permiso");
    case EROFS:
        return QStringLiteral("el disco o la carpeta son de solo lectura");
    case ELOOP:
        return QStringLiteral("los enlaces simbólicos forman un ciclo");
    case ENOENT:
        return QStringLiteral("la carpeta o el archivo no existen");
    case ENOTDIR:
        return QStringLiteral("una parte de la ruta no es una carpeta");
    case EISDIR:
        return QStringLiteral("es una carpeta");
    case ENAMETOOLONG:
        return QStringLiteral("el nombre es demasiado largo");
    case EEXIST:
        return QStringLiteral("ya existe un archivo con ese nombre");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("hay demasiados archivos abiertos");
    case EIO:
        return QStringLiteral("error de entrada/salida del disco");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("el dispositivo no está disponible");
    default:
        return QStringLiteral("error del sistema %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

int makeFolder(const QString &path)
{
    // Walks upward from the cleaned absolute path, collecting the missing ancestors; prepending
    // puts the highest first. For example, with /a present, /a/b/c gives [/a/b, /a/b/c]. The loop
    // stops at a root, whose parent path is itself.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    for (QString p = absolute; !p.isEmpty() && !QFileInfo::exists(p);) {
        missing.prepend(p);
        const QString up = QFileInfo(p).path();
        if (up == p)
            break;
        p = up;
    }
    for (const QString &p : std::as_const(missing)) {
        // EEXIST is taken as success, since a folder made by someone else between the check and
        // the creation is just as good.
        if (const int error = platform::makeOneFolder(p); error && error != EEXIST)
            return error;
    }
    const QFileInfo info(absolute);
    // Confirms the result, so a path that exists as a plain file returns ENOTDIR.
    if (!info.isDir())
        return info.exists() ? ENOTDIR : ENOENT;
    return 0;
}

QString numberedFileName(const QString &fileName, int n)
{
    if (n <= 1)
        return fileName;
    // Requiring `dot > 0` means a leading dot is not an extension: ".cfg" with n = 2 gives
    // ".cfg-2". Only the last dot splits, so "a.tar.gz" gives "a.tar-2.gz".
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    return QStringLiteral("%1-%2%3").arg(base).arg(n).arg(extension);
}

namespace {
// Past this many files of one name and second, something is wrong.
constexpr int kMostNumbers = 10000;

template<typename Try>
int firstFreeName(const QString &folder, const QString &fileName, QString *path, Try attempt)
{
    const QDir dir(folder);
    // Tries n = 1 to 10000 in order. EEXIST moves on to the next name; any other error stops the
    // search and is returned. `*path` is set only on success, and if every name is taken the
    // result is EEXIST.
    for (int n = 1; n <= kMostNumbers; ++n) {
        const QString candidate = dir.filePath(numberedFileName(fileName, n));
        const int error = attempt(candidate);
        if (error == EEXIST)
            continue;
        if (error == 0 && path)
            *path = candidate;
        return error;
    }
    return EEXIST;
}
} // namespace

int moveToFreeName(const QString &from, const QString &folder, const QString &fileName, QString *to)
{
    return firstFreeName(folder, fileName, to, [&from](const QString &candidate) {
        return platform::renameNoReplace(from, candidate);
    });
}

int AppendFile::createFree(const QString &folder, const QString &fileName, QString *path)
{
    // Goes through create, which releases any file already held before each attempt.
    return firstFreeName(folder, fileName, path, [this](const QString &candidate) { return create(candidate); });
}

namespace {
constexpr qint64 kSyncEveryMs = 1000;

qint64 monotonicMs()
{
    // The static timer starts on the first call, so times are relative to it. Being monotonic, a
    // change to the wall clock does not shift the spacing of syncs.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}
} // namespace

int AppendFile::create(const QString &path)
{
    // Releasing first means the old file is closed even when the new one cannot be made.
    release();
    if (const int error = platform::createLocked(path, &m_file))
        return error;
    // The sync interval counts from the open, so the first disk sync comes at least a second
    // later.
    m_lastSyncMs = monotonicMs();
    return 0;
}

int AppendFile::openAppending(const QString &path, bool create, bool *created)
{
    release();
    bool made = false;
    if (const int error = platform::openForAppend(path, create, &m_file, &made))
        return error;
    // `*created` is written only on success.
    if (created)
        *created = made;
    m_lastSyncMs = monotonicMs();
    return 0;
}

int AppendFile::appendBytes(const char *data, qint64 size)
{
    if (const int error = platform::appendAll(m_file, data, size))
        return error;
    const qint64 now = monotonicMs();
    // The result of the sync is not checked here. For example, appends at 0.4 s, 0.9 s and 1.2 s
    // after opening sync only at 1.2 s, and the next sync waits until 2.2 s or later.
    if (now - m_lastSyncMs >= kSyncEveryMs) {
        platform::syncData(m_file);
        m_lastSyncMs = now;
    }
    return 0;
}

int AppendFile::sync()
{
    // An explicit sync does not restart the one-second interval.
    return platform::syncData(m_file);
}

void AppendFile::release()
{
    platform::closeFile(m_file);
    // Resetting the handle makes holdsFile() false.
    m_file = platform::kNoFile;
}
