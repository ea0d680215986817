// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a trend draws from, summarised per pixel column: the live readings
// held in memory, or a logger's recording store on disk.

#include "core/channels.h"
#include "core/columnlink.h"

#include <QtGlobal>

#include <array>
#include <vector>

// A reading as the wire carries it: two bytes.
using TrendReadings = std::array<quint16, kChannelCount>;

// A frame's readings as a trend keeps them, held to two bytes.
TrendReadings trendReadingsOf(const ChannelReadings &readings);

// What one column of time holds: each channel's lowest, highest, first and
// last reading, and how it continues the column with data before it.
struct ColumnSummary {
    using Link = ColumnLink;
    Link link = Link::Empty;
    qint64 firstMs = 0;
    qint64 lastMs = 0;
    TrendReadings low{};
    TrendReadings high{};
    TrendReadings first{};
    TrendReadings last{};

    // Frames from firstMs to lastMs, after what the column holds.
    void take(qint64 firstMs, qint64 lastMs, const TrendReadings &low, const TrendReadings &high,
              const TrendReadings &first, const TrendReadings &last);
};

// Frames further apart than `gapMs` are not joined by a line: how each
// column with data continues the one before.
void linkColumns(std::vector<ColumnSummary> &columns, qint64 gapMs);
// The lowest readings of a range that holds nothing yet.
inline constexpr TrendReadings kNoLow = [] {
    TrendReadings r{};
    for (auto &v : r)
        v = 65535;
    return r;
}();
// Each channel's range widened to hold [low, high].
void widenRange(TrendReadings &low, TrendReadings &high, const TrendReadings &withLow, const TrendReadings &withHigh);
// The column a time falls in, for `count` columns of `msPerColumn` from
// `fromMs`, held to the columns there are.
int columnOf(qint64 ms, double fromMs, double msPerColumn, int count);

class TrendSource {
public:
    // Frames further apart are not joined by a line: the link was down.
    static constexpr qint64 kGapMs = 10 * 1000;

    virtual ~TrendSource() = default;
    virtual bool isEmpty() const = 0;
    virtual qint64 framesAdded() const = 0;
    virtual qint64 firstMs() const = 0;
    virtual qint64 lastMs() const = 0;
    // Each channel's lowest and highest reading over [fromMs, toMs); false
    // when no frame lies there.
    virtual bool extent(qint64 fromMs, qint64 toMs, TrendReadings &low, TrendReadings &high) const = 0;
    // `count` columns of `msPerColumn` each from `fromMs`.
    virtual void columns(double fromMs, double msPerColumn, int count, std::vector<ColumnSummary> &out) const = 0;
    // The frame nearest to `ms` and within `withinMs` of it, as it came;
    // false when there is none (or only its summary is at hand).
    virtual bool nearest(qint64 ms, qint64 withinMs, qint64 &atMs, TrendReadings &readings) const = 0;
};
