// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A logger's recording store as a trend draws it: each pixel column from
// the coarsest summaries that still give it a bucket of its own, the frames
// themselves only when zoomed in that far; a store that another process is
// writing is followed by looking again (refresh).

#include "data/recordingstore.h"
#include "data/trendsource.h"

class StoreTrend : public TrendSource {
public:
    Problem open(const QString &path);
    // What the writer has committed since; true when it grew.
    bool refresh();
    const RecordingStore &store() const { return m_store; }
    // The last read that failed, for the window to tell once.
    Problem takeFailure() const;

    bool isEmpty() const override { return m_store.frameCount() == 0; }
    qint64 framesAdded() const override { return m_store.frameCount(); }
    qint64 firstMs() const override { return m_store.firstMs(); }
    qint64 lastMs() const override { return m_store.lastMs(); }
    bool extent(qint64 fromMs, qint64 toMs, TrendReadings &low, TrendReadings &high) const override;
    void columns(double fromMs, double msPerColumn, int count, std::vector<ColumnSummary> &out) const override;
    bool nearest(qint64 ms, qint64 withinMs, qint64 &atMs, TrendReadings &readings) const override;

private:
    void failed(const Problem &problem) const;

    RecordingStore m_store;
    mutable Problem m_failure;
    // The last columns asked for: a plot asks again at every repaint.
    struct Asked {
        double fromMs = 0;
        double msPerColumn = 0;
        int count = -1;
        qint64 lastMs = 0;
        qint64 frames = 0;
        bool operator==(const Asked &o) const
        {
            return fromMs == o.fromMs && msPerColumn == o.msPerColumn && count == o.count && lastMs == o.lastMs
                   && frames == o.frames;
        }
    };
    mutable Asked m_asked;
    mutable std::vector<ColumnSummary> m_answer;
};
