// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform.h"

#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

FileType typeOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileType::Regular;
    if (S_ISDIR(mode))
        return FileType::Folder;
    if (S_ISFIFO(mode))
        return FileType::Fifo;
    if (S_ISCHR(mode))
        return FileType::CharacterDevice;
    if (S_ISBLK(mode))
        return FileType::BlockDevice;
    if (S_ISSOCK(mode))
        return FileType::Socket;
    return FileType::Other;
}
} // namespace

int createLocked(const QString &path, FileHandle *file)
{
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        *file = kNoFile;
        return errno;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    *file = fd;
    // The lock lasts as long as this descriptor stays open, until closeFile, and while it does,
    // claimAbandoned's own non-blocking flock on the same file fails in any other process, which
    // reports the file as InUse.
    return 0;
}

int openForAppend(const QString &path, bool create, FileHandle *file, bool *created)
{
    *created = false;
    int fd = -1;
    // With `create`, O_EXCL is what tells whether this call made the file. On EEXIST, where
    // another process may have just made it, the plain open below opens the existing file and
    // `*created` stays false.
    if (create) {
        fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        *created = fd >= 0;
    }
    if (fd < 0 && (!create || errno == EEXIST))
        fd = ::open(native(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    *file = fd < 0 ? kNoFile : fd;
    // errno is the one from the last failed open: ENOENT for a missing file when not creating, or
    // the first open's error when it failed for a reason other than EEXIST.
    return fd < 0 ? errno : 0;
}

int appendAll(FileHandle file, const char *data, qint64 size)
{
    if (file < 0)
        return EBADF;
    // write may take fewer bytes than asked. The loop advances by what it took and retries a call
    // interrupted by a signal.
    while (size > 0) {
        const ssize_t n = ::write(int(file), data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= n;
    }
    return 0;
}

int syncData(FileHandle file)
{
    if (file < 0)
        return EBADF;
    // fdatasync flushes the data and the metadata needed to read it back, such as the size, but
    // not times.
    return ::fdatasync(int(file)) == 0 ? 0 : errno;
}

void closeFile(FileHandle file)
{
    if (file >= 0)
        ::close(int(file));
}

int renameNoReplace(const QString &from, const QString &to)
{
    // A hard link fails when the name is taken, where rename(2) would replace
    // it; on a file system without links, rename after a look.
    const QByteArray f = native(from), t = native(to);
    // Once the link succeeds, both names exist. If unlink then fails, the file stays under both
    // names and that errno is returned.
    if (::link(f.constData(), t.constData()) == 0)
        return ::unlink(f.constData()) == 0 ? 0 : errno;
    if (errno == EEXIST)
        return EEXIST;
    // Only these errors mean the file system refuses links. Any other error, such as ENOENT for
    // `from`, is returned as it is.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK)
        return errno;
    struct stat st {};
    // lstat looks at a symlink itself, so even a dangling link at `to` counts as a taken name.
    if (::lstat(t.constData(), &st) == 0)
        return EEXIST;
    return ::rename(f.constData(), t.constData()) == 0 ? 0 : errno;
}

int removeFile(const QString &path)
{
    return ::unlink(native(path).constData()) == 0 ? 0 : errno;
}

int makeOneFolder(const QString &path)
{
    // 0777 is reduced by the process umask.
    return ::mkdir(native(path).constData(), 0777) == 0 ? 0 : errno;
}

void syncFolder(const QString &folder)
{
    // Opening with O_DIRECTORY fails for anything but a folder. The fsync on the folder's
    // descriptor flushes its entries, and its errors are ignored.
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

Claim claimAbandoned(const QString &path, qint64 *size)
{
    // O_NOFOLLOW makes a symlink fail to open, and O_NONBLOCK keeps a FIFO from blocking the open.
    // Every failed open counts as Gone, permission errors included.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return Claim::Gone;
    struct stat st {};
    Claim claim = Claim::Free;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        claim = Claim::NotRegular;
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        claim = Claim::InUse; // its writer is still running
    // The size is set for each claim except Gone. It is 0 when fstat failed.
    if (size)
        *size = st.st_size;
    ::close(fd);
    return claim;
}

int readRegularFile(const QString &path, qint64 small, int peek,
                    const std::function<qint64(qint64 size, const QByteArray &start)> &limitFor, QByteArray *bytes,
                    FileType *type)
{
    const QByteArray name = native(path);
    // Looked at before it is opened: opening a FIFO or a device can block or
    // act on the device.
    struct stat st {};
    // stat follows symlinks, so a link to a regular file is read.
    if (::stat(name.constData(), &st) != 0)
        return errno;
    *type = typeOf(st.st_mode);
    if (*type != FileType::Regular)
        return 0;
    // O_NONBLOCK and O_NOCTTY hold in case a FIFO or a terminal took the name after the stat.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    // Whatever was swapped in since, only a regular file is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *type = typeOf(st.st_mode);
    } else {
        QByteArray start;
        // For example, with small 1000 and peek 16, a 5000-byte file gives `start` its first 16
        // bytes. pread leaves the file position at 0, so the read loop still reads from the start.
        if (st.st_size > small) {
            start.resize(peek);
            const ssize_t n = ::pread(fd, start.data(), size_t(start.size()), 0);
            start.truncate(n < 0 ? 0 : n);
        }
        // The bound is the limit plus one: a file longer than the limit yields one extra byte,
        // which tells the caller it is too long.
        error = readGrowing(bytes, st.st_size, limitFor(st.st_size, start) + 1,
                            [fd](char *data, qint64 room, int *errorCode) -> qint64 {
                                for (;;) {
                                    const ssize_t n = ::read(fd, data, size_t(room));
                                    if (n < 0 && errno == EINTR)
                                        continue;
                                    if (n < 0)
                                        *errorCode = errno;
                                    return n;
                                }
                            });
    }
    ::close(fd);
    return error;
}

int deviceOpenError(const QString &path)
{
    // O_NONBLOCK keeps a device such as a serial port from blocking the open, and O_NOCTTY keeps
    // it from becoming the controlling terminal.
    const int fd = ::open(native(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

namespace {
// Both ends stay -1 until the first onEndRequested makes the pair. After that, a read end at or
// above 0 turns any later call away.
int endPipe[2] = {-1, -1};

void onEndSignal(int)
{
    // A single write is all a signal handler does here. A failed write is ignored, as are further
    // signals once the handler has run.
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(endPipe[1], &byte, 1);
}
} // namespace

void onEndRequested(QObject *context, std::function<void()> handler)
{
    // The signal reaches the event loop through a socket: nothing else is
    // safe inside a signal handler.
    if (endPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, endPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(endPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [notifier, handler = std::move(handler)] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(endPipe[0], &byte, 1);
        // Disabling the notifier makes `handler` run once, however many signals follow.
        notifier->setEnabled(false);
        handler();
    });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that a signal interrupts rather than failing them with
    // EINTR. SIGHUP ends the program too.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

void useParentConsole()
{
    // A Linux program always has the terminal it was started from.
}

QString settingsFolder()
{
    // GenericConfigLocation is $XDG_CONFIG_HOME, or ~/.config when that is not set.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/VIRDELO");
}

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace platform
