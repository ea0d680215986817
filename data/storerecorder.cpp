// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/storerecorder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

StoreRecorder::StoreRecorder(QObject *parent)
    : QObject(parent)
{
    // A failed timer commit goes through stop like a failed add, so it is told only when stop
    // returns a problem.
    connect(&m_store, &RecordingStore::commitFailed, this, [this](const Problem &problem) {
        if (const Problem told = stop(problem, m_store.lastMs()))
            emit failed(told);
    });
}

void StoreRecorder::setPath(const QString &path)
{
    // Setting the same path again keeps the store open and any failure as it is.
    if (path == m_path)
        return;
    // The old store's pending frames are committed before switching. Its failure, its lost count
    // and the time it was told belong to it, so they are reset.
    close();
    m_path = path;
    m_failing = false;
    m_lost = 0;
    m_toldMs = kNever;
}

void StoreRecorder::setSizeLimit(qint64 bytes)
{
    m_sizeLimit = bytes;
    // A closed store gets the limit when openStore opens it.
    if (m_store.isOpen())
        m_store.setSizeLimit(bytes);
}

void StoreRecorder::close()
{
    // While failing, stop has already rolled back, so there is nothing to commit.
    if (m_store.isOpen() && !m_failing) {
        if (const Problem failedCommit = m_store.commit())
            stop(failedCommit, m_store.lastMs());
    }
    m_store.close();
}

// What was not committed is let go; the gap begins after the last frame
// that is on disk.
Problem StoreRecorder::stop(const Problem &problem, qint64 atMs)
{
    const bool first = !m_failing;
    if (first) {
        const qint64 pending = m_store.pendingFrames();
        // On the first failure, uncommitted frames are counted lost and rolled back. The gap
        // starts after the last frame on disk or, with none there, 1 ms before the first lost
        // frame: pending from 5,000 with an empty store gives 4,999.
        const qint64 lostFromMs = pending > 0 ? std::min(m_store.pendingFromMs(), atMs) : atMs;
        m_lost += pending;
        m_store.rollBack();
        m_lostAfterMs = m_store.frameCount() > 0 ? m_store.lastMs() : lostFromMs - 1;
    }
    m_failing = true;
    m_triedMs = atMs;
    // A disk that fills again soon after it had room is the same trouble.
    if (!first || (m_toldMs != kNever && atMs - m_toldMs < kRetellMs && atMs >= m_toldMs))
        return {};
    m_toldMs = atMs;
    return problem.withLine(QStringLiteral("Las lecturas se siguen mostrando; se vuelven a guardar en cuanto haya sitio, "
                                           "y el hueco queda anotado en la grabación."));
}

Problem StoreRecorder::openStore()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (const Problem failed = m_store.open(m_path, true))
        return failed;
    return m_store.setSizeLimit(m_sizeLimit);
}

Problem StoreRecorder::add(const StoredFrame &frame)
{
    if (m_path.isEmpty())
        return {};
    if (m_failing) {
        // Frames within kRetryMs of the last try are counted lost unwritten; a frame earlier than
        // that try tries again.
        if (frame.pcMs - m_triedMs < kRetryMs && frame.pcMs >= m_triedMs) {
            ++m_lost;
            return {};
        }
        return tryAgain(frame);
    }
    if (!m_store.isOpen()) {
        if (const Problem failed = openStore()) {
            ++m_lost;
            return stop(failed, frame.pcMs);
        }
    }
    if (const Problem failed = m_store.append(frame)) {
        ++m_lost; // this one too
        return stop(failed, frame.pcMs);
    }
    // Retention runs at most once per kRetentionEveryMs of frame time, or when time goes back;
    // with 7 days, frames older than 604,800,000 ms before this one are dropped.
    if (m_keptDays > 0 && (m_droppedAtMs == kNever || frame.pcMs - m_droppedAtMs >= kRetentionEveryMs
                           || frame.pcMs < m_droppedAtMs)) {
        m_droppedAtMs = frame.pcMs;
        if (const Problem failed = m_store.dropFramesBefore(frame.pcMs - qint64(m_keptDays) * 86'400'000))
            return stop(failed, frame.pcMs);
    }
    return {};
}

// The frame, the gap before it and a commit at once: writing works again
// only once they are on disk.
Problem StoreRecorder::tryAgain(const StoredFrame &frame)
{
    m_triedMs = frame.pcMs;
    // Anything half-written is cleared first, or the store is opened if it is closed.
    Problem failed = m_store.isOpen() ? m_store.rollBack() : openStore();
    if (!failed)
        failed = m_store.addGap(m_lostAfterMs, frame.pcMs, m_lost);
    if (!failed)
        failed = m_store.append(frame);
    if (!failed)
        failed = m_store.commit();
    // Still failing: this frame joins the lost ones, and the next try waits kRetryMs from this
    // frame. The failure was already told, so none is returned.
    if (failed) {
        ++m_lost;
        m_store.rollBack();
        return {};
    }
    m_failing = false;
    m_lost = 0;
    return {};
}
