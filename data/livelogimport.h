// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A live recording's CSV file of any size read into a recording store
// beside it ("en-vivo-...csv" into "en-vivo-...sqlite"), a step at a time so
// that the window can show the progress and be cancelled. The store keeps
// how far into the file it has read: a cancelled reading goes on from there
// next time, a file that has grown since (a connection still recording) is
// read only past it, and one read whole opens at once.

#include "core/errors.h"
#include "core/localclock.h"
#include "data/recordingstore.h"

#include <QFile>
#include <QString>

#include <memory>

class LiveLogImport {
public:
    // Whether a file is a live recording past what is read into memory:
    // it opens through its store.
    static bool wanted(const QString &path);
    // The store a live recording's file is read into.
    static QString storePathFor(const QString &csvPath);

    // Opens the file and its store (made when missing); a store that
    // belongs to another file, or a file that is no live recording, is
    // refused.
    Problem begin(const QString &csvPath);
    // Reads about `bytes` more of the file into the store and commits them;
    // the problem when the file or the store fails.
    Problem step(qint64 bytes = 4 * 1024 * 1024);
    // Read to the end; a last row that the end of the file cuts (a kill, or
    // a connection still writing it) is left for when the file grows.
    bool done() const { return m_offset >= m_size || m_onlyACutLineLeft; }
    qint64 bytesRead() const { return m_offset; }
    qint64 bytesTotal() const { return m_size; }
    // Rows that were no live frame (a damaged line).
    qint64 rowsSkipped() const { return m_skipped; }
    QString storePath() const { return m_store.path(); }
    // Commits what was read and closes the file and the store.
    void finish();

private:
    QFile m_file;
    RecordingStore m_store;
    LocalTimeReader m_zone;
    qint64 m_offset = 0;
    qint64 m_size = 0;
    qint64 m_skipped = 0;
    bool m_onlyACutLineLeft = false;
};
