// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A running download on disk as it arrives: every receive step is appended to
// an in-progress file in the archive folder and flushed before the next one
// is handled. The end marker turns the file into the archive by an atomic
// rename, any other end into one ended early. A file left by a crash (its writer
// gone, its lock with it) is found at the next start and kept as ended early.

#include "core/files.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// "descarga-en-curso-2026-12-12-103512.txt"
QString inProgressFileName(const QDateTime &started);
bool isInProgressFileName(const QString &fileName);

class DownloadJournal {
public:
    explicit DownloadJournal(QString folder = QString());
    ~DownloadJournal();
    DownloadJournal(const DownloadJournal &) = delete;
    DownloadJournal &operator=(const DownloadJournal &) = delete;

    void setFolder(const QString &folder) { m_folder = folder; }

    // A new download. One still open, that nothing ended, is kept as ended early.
    void begin(const QDateTime &started);
    // One receive step. Never throws: a failure is remembered, the download goes on.
    void addStep(const QByteArray &bytes);
    // Bytes on disk so far; the in-progress file's path, once made.
    qint64 written() const { return m_written; }
    QString path() const { return m_path; }
    // None while every step reached the disk; else the file and the reason.
    const Problem &failure() const { return m_failure; }

    // Ends the download whose bytes are `dump` (what the link gathered): the
    // in-progress file becomes `descarga-...` or `descarga-parcial-...`. When
    // it could not keep up, `dump` is written whole instead. The path; or the
    // problem naming the file and the reason, and then nothing of the
    // download is left on disk. Nothing gathered: nothing kept, empty path.
    Outcome<QString> finish(const QByteArray &dump, const QDateTime &ended, bool endedEarly);
    // Throws away the in-progress file.
    void discard();

    // In-progress files of `folder` that no running download holds, each
    // renamed as ended early. Returns the new paths; failures go to `problems`.
    static QStringList recoverLeftovers(const QString &folder, QList<Problem> *problems = nullptr);

private:
    void closeFile();
    void noteFailure(int error);
    // Synced, renamed to the first free of `fileName`'s numbered names and
    // closed; the new path, or empty (the failure noted, the file left open).
    QString renameInto(const QString &fileName);

    QString m_folder;
    QString m_name; // the in-progress file's name, until it is made
    QString m_path;
    Problem m_failure;
    AppendFile m_file;
    qint64 m_written = 0;
};
