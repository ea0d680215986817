// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The live readings a trend draws, in memory that stays bounded over days:
// every frame of the last day as it came, older ones as the lowest, highest,
// first and last readings of each block of frames. Any span is summarised per
// pixel column at a cost that follows the columns, not the frames.

#include "core/channels.h"
#include "data/trendsource.h"

#include <QtGlobal>

#include <array>
#include <deque>
#include <memory>
#include <vector>

class TrendHistory : public TrendSource {
public:
    // Kept frame by frame: the longest span a trend shows whole.
    static constexpr qint64 kWholeSpanMs = 24 * 3600 * 1000LL;

    TrendHistory();
    ~TrendHistory() override;
    TrendHistory(const TrendHistory &) = delete;
    TrendHistory &operator=(const TrendHistory &) = delete;

    // A frame taken at `ms` (since the epoch). A time before the last frame's
    // (the PC's clock set back) is taken as the last frame's.
    void add(qint64 ms, const ChannelReadings &readings);
    void clear();

    bool isEmpty() const override { return m_added == 0; }
    qint64 framesAdded() const override { return m_added; }
    qint64 firstMs() const override { return m_firstMs; }
    qint64 lastMs() const override { return m_lastMs; }

    bool extent(qint64 fromMs, qint64 toMs, TrendReadings &low, TrendReadings &high) const override;
    void columns(double fromMs, double msPerColumn, int count, std::vector<ColumnSummary> &out) const override;
    // Frames older than a day are only summarised: not found.
    bool nearest(qint64 ms, qint64 withinMs, qint64 &atMs, TrendReadings &readings) const override;

    // The memory held for the frames, in bytes.
    size_t bytesHeld() const;

private:
    struct Chunk;
    struct Summary {
        qint64 firstMs = 0;
        qint64 lastMs = 0;
        TrendReadings low{}, high{}, first{}, last{};
    };
    const Chunk &chunkOf(qint64 row) const;
    qint64 timeOf(qint64 row) const;
    const TrendReadings &readingsOf(qint64 row) const;
    qint64 wholeEnd() const;
    // The first frame kept whole at or after `ms`.
    qint64 rowAtOrAfter(qint64 ms) const;
    void gather(qint64 from, qint64 to, TrendReadings &low, TrendReadings &high) const;
    void summarizeOldest();

    std::deque<std::unique_ptr<Chunk>> m_chunks;
    qint64 m_firstRow = 0; // the number of the first frame kept whole
    std::vector<Summary> m_past;
    qint64 m_added = 0;
    qint64 m_firstMs = 0;
    qint64 m_lastMs = 0;
};
