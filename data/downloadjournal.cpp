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

namespace {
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
    // Left as it is: the next start finds it and keeps it as ended early.
    closeFile();
}

void DownloadJournal::closeFile()
{
    m_file.release();
}

void DownloadJournal::noteFailure(int error)
{
    if (!m_failure)
        m_failure = archiveFailure(m_path, systemReason(error), error);
}

QString DownloadJournal::renameInto(const QString &fileName)
{
    QString target;
    int error = m_file.sync();
    if (!error)
        error = moveToFreeName(m_path, m_folder, fileName, &target);
    if (error) {
        noteFailure(error);
        return QString();
    }
    closeFile();
    platform::syncFolder(m_folder); // the new name survives a power cut too
    return target;
}

void DownloadJournal::begin(const QDateTime &started)
{
    // One still open was not ended by its link: what it holds is kept.
    if (m_file.holdsFile() && !m_failure)
        renameInto(archiveFileName(QDateTime::currentDateTime(), true));
    discard();
    m_failure = {};
    m_path.clear();
    m_name = inProgressFileName(started);
}

void DownloadJournal::addStep(const QByteArray &bytes)
{
    if (bytes.isEmpty() || m_name.isEmpty() || m_failure)
        return;
    if (!m_file.holdsFile()) {
        m_path = QDir(m_folder).filePath(m_name); // named in a failure until it is made
        // Made at the first byte: a download that brings nothing leaves nothing.
        // Held while it is written: another instance's start leaves it alone,
        // and another instance's download of the same second takes the next name.
        if (const int error = makeFolder(m_folder))
            return noteFailure(error);
        if (const int error = m_file.createFree(m_folder, m_name, &m_path))
            return noteFailure(error);
    }
    if (const int error = m_file.appendBytes(bytes.constData(), bytes.size()))
        return noteFailure(error);
    m_written += bytes.size();
}

void DownloadJournal::discard()
{
    if (m_file.holdsFile())
        platform::removeFile(m_path);
    closeFile();
    m_written = 0;
}

Outcome<QString> DownloadJournal::finish(const QByteArray &dump, const QDateTime &ended, bool endedEarly)
{
    m_name.clear();
    if (dump.isEmpty()) {
        discard();
        m_path.clear();
        return QString();
    }
    if (m_file.holdsFile() && !m_failure && m_written == dump.size()) {
        const QString target = renameInto(archiveFileName(ended, endedEarly));
        if (!target.isEmpty()) {
            m_path.clear();
            return target;
        }
    }
    // The file could not keep up: what the link gathered is written whole.
    discard();
    m_path.clear();
    return archiveDownload(m_folder, dump, ended, endedEarly);
}

QStringList DownloadJournal::recoverLeftovers(const QString &folder, QList<Problem> *problems)
{
    QStringList kept;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!isInProgressFileName(info.fileName()) || info.isSymLink())
            continue;
        qint64 size = 0;
        // A download still running in another instance holds its lock.
        if (platform::claimAbandoned(info.filePath(), &size) != platform::Claim::Free)
            continue;
        if (size == 0) {
            platform::removeFile(info.filePath());
            continue;
        }
        QString target;
        const QString name = archiveFileName(info.lastModified(), true);
        if (const int error = moveToFreeName(info.filePath(), folder, name, &target); error == 0)
            kept << target;
        else if (problems)
            *problems << archiveFailure(dir.filePath(name), systemReason(error), error);
    }
    return kept;
}
