// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Live frames kept in a logger's recording store, whatever the disk does.
// A write that fails (a full disk, a store at its size limit, a folder
// gone) is told once; the frames that follow are let go while it lasts,
// writing is tried again every kRetryMs of frames, and once it works the
// frames that were not kept are recorded there as a gap.

#include "data/recordingstore.h"

#include <QObject>

#include <limits>

class StoreRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kRetryMs = 10'000;
    // A failure within this time of the one told is not told again.
    static constexpr qint64 kRetellMs = 3'600'000;

    explicit StoreRecorder(QObject *parent = nullptr);

    // The store the next frames go to; opened at the first of them.
    void setPath(const QString &path);
    QString path() const { return m_path; }
    // 0: no bound. Past it, writing fails as on a full disk, told once.
    void setSizeLimit(qint64 bytes);
    // The frames are kept this many days (0: for ever); the summaries stay.
    // Older ones are dropped as frames come, once an hour.
    void setKeptDays(int days) { m_keptDays = days; }
    static constexpr qint64 kRetentionEveryMs = 3'600'000;
    // A frame. The problem once when writing stops; none while it stays
    // stopped, nor when it works again.
    Problem add(const StoredFrame &frame);
    // What was added is committed and the store closed.
    void close();
    bool isWriting() const { return !m_failing; }
    const RecordingStore &store() const { return m_store; }

signals:
    // A commit made by the store's timer failed: told once, like add's.
    void failed(const Problem &problem);

private:
    Problem openStore();
    Problem stop(const Problem &problem, qint64 atMs);
    Problem tryAgain(const StoredFrame &frame);

    static constexpr qint64 kNever = std::numeric_limits<qint64>::min();
    RecordingStore m_store;
    QString m_path;
    qint64 m_sizeLimit = 0;
    int m_keptDays = 0;
    qint64 m_droppedAtMs = kNever;
    bool m_failing = false;
    qint64 m_triedMs = 0;
    // Since the last frame kept: the time after which frames were lost, and how many.
    qint64 m_lostAfterMs = 0;
    qint64 m_lost = 0;
    qint64 m_toldMs = kNever;
};
