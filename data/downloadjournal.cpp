// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/downloadjournal.h"

#include "core/files.h"
#include "data/archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

const QRegularExpression &inProgressPattern()
{
    static const QRegularExpression re(QStringLiteral("^descarga-en-curso-\\d{4}-\\d{2}-\\d{2}-\\d{6}(-\\d+)?\\.txt$"));
    return re;
}
} // namespace

QString inProgressFileName(const QDateTime &started)
{
    return QStringLiteral("descarga-en-curso-%1.txt").arg(archiveStamp(started));
}

bool isInProgressFileName(const QString &fileName)
{
    return inProgressPattern().match(fileName).hasMatch();
}

DownloadJournal::DownloadJournal(QString folder)
    : m_folder(std::move(folder))
{
}

DownloadJournal::~DownloadJournal()
{
    // Left as it is: the next start finds it and keeps it as partial.
    closeFile();
}

void DownloadJournal::closeFile()
{
    m_file.release();
}

void DownloadJournal::noteFailure(int error)
{
    if (m_failure.isEmpty())
        m_failure = archiveFailure(m_path, systemReason(error));
}

bool DownloadJournal::renameInto(const QString &target)
{
    if (m_file.sync() != 0 || ::rename(nativePath(m_path).constData(), nativePath(target).constData()) != 0)
        return false;
    closeFile();
    syncFolder(m_folder); // the new name survives a power cut too
    return true;
}

void DownloadJournal::begin(const QDateTime &started)
{
    // One still open was not ended by its link: what it holds is kept.
    if (m_file.holdsFile() && m_failure.isEmpty())
        renameInto(freeArchivePath(m_folder, QDateTime::currentDateTime(), true));
    discard();
    m_failure.clear();
    m_path = freePath(m_folder, inProgressFileName(started));
}

void DownloadJournal::addStep(const QByteArray &bytes)
{
    if (bytes.isEmpty() || m_path.isEmpty() || !m_failure.isEmpty())
        return;
    if (!m_file.holdsFile()) {
        // Made at the first byte: a download that brings nothing leaves nothing.
        // Held while it is written: another instance's start leaves it alone.
        if (const int error = makeFolder(m_folder))
            return noteFailure(error);
        if (const int error = m_file.create(m_path))
            return noteFailure(error);
    }
    if (const int error = m_file.appendBytes(bytes.constData(), bytes.size()))
        return noteFailure(error);
    m_written += bytes.size();
}

void DownloadJournal::discard()
{
    if (m_file.holdsFile())
        ::unlink(nativePath(m_path).constData());
    closeFile();
    m_written = 0;
}

QString DownloadJournal::finish(const QByteArray &all, const QDateTime &ended, bool partial)
{
    if (all.isEmpty()) {
        discard();
        m_path.clear();
        return QString();
    }
    if (m_file.holdsFile() && m_failure.isEmpty() && m_written == all.size()) {
        const QString target = freeArchivePath(m_folder, ended, partial);
        if (renameInto(target)) {
            m_path.clear();
            return target;
        }
        noteFailure(errno);
    }
    // The file could not keep up: what the link gathered is written whole.
    discard();
    m_path.clear();
    return archiveDownload(m_folder, all, ended, partial);
}

QStringList DownloadJournal::recoverLeftovers(const QString &folder, QStringList *errors)
{
    QStringList kept;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!isInProgressFileName(info.fileName()) || info.isSymLink())
            continue;
        const QByteArray path = nativePath(info.filePath());
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // A download still running in another instance holds its lock.
        const bool free = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (free && st.st_size == 0) {
            ::unlink(path.constData());
        } else if (free) {
            const QString target = freeArchivePath(folder, info.lastModified(), true);
            if (::rename(path.constData(), nativePath(target).constData()) == 0)
                kept << target;
            else if (errors)
                *errors << archiveFailure(target, systemReason(errno));
        }
        ::close(fd);
    }
    return kept;
}
