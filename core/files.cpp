// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString systemReason(int error)
{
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
        if (::mkdir(QFile::encodeName(p).constData(), 0777) != 0 && errno != EEXIST)
            return errno;
    }
    const QFileInfo info(absolute);
    if (!info.isDir())
        return info.exists() ? ENOTDIR : ENOENT;
    return 0;
}

QString fileFailure(const QString &what, const QString &path, const QString &reason)
{
    return QStringLiteral("%1 \"%2\": %3.").arg(what, QDir::toNativeSeparators(path), reason);
}

namespace {
constexpr qint64 kSyncEveryMs = 1000;

qint64 monotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}
} // namespace

int AppendFile::create(const QString &path)
{
    release();
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0)
        return errno;
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    m_lastSyncMs = monotonicMs();
    return 0;
}

int AppendFile::appendBytes(const char *data, qint64 size)
{
    if (m_fd < 0)
        return EBADF;
    // Through interruptions and short writes.
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= n;
    }
    const qint64 now = monotonicMs();
    if (now - m_lastSyncMs >= kSyncEveryMs) {
        ::fdatasync(m_fd);
        m_lastSyncMs = now;
    }
    return 0;
}

int AppendFile::sync()
{
    if (m_fd < 0)
        return EBADF;
    return ::fdatasync(m_fd) == 0 ? 0 : errno;
}

void AppendFile::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
