// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/trendsource.h"

#include <algorithm>
#include <cmath>

TrendReadings trendReadingsOf(const ChannelReadings &readings)
{
    TrendReadings r;
    for (size_t k = 0; k < size_t(kChannelCount); ++k)
        r[k] = quint16(std::clamp(readings[k], 0, 65535));
    return r;
}

void widenRange(TrendReadings &low, TrendReadings &high, const TrendReadings &lo, const TrendReadings &hi)
{
    for (size_t k = 0; k < size_t(kChannelCount); ++k) {
        low[k] = std::min(low[k], lo[k]);
        high[k] = std::max(high[k], hi[k]);
    }
}

void ColumnSummary::take(qint64 fromMs, qint64 toMs, const TrendReadings &lo, const TrendReadings &hi,
                         const TrendReadings &firstReadings, const TrendReadings &lastReadings)
{
    // The first frames set the column's range and first readings and mark it AfterGap; linkColumns
    // may turn that into Joined. Later calls must come in time order: they widen the range and
    // move only the end.
    if (link == Link::Empty) {
        link = Link::AfterGap;
        firstMs = fromMs;
        low = lo;
        high = hi;
        first = firstReadings;
    } else {
        widenRange(low, high, lo, hi);
    }
    lastMs = toMs;
    last = lastReadings;
}

void linkColumns(std::vector<ColumnSummary> &columns, qint64 gapMs)
{
    // −1 leaves the first column with data as AfterGap; frame times are taken to be non-negative.
    qint64 previousMs = -1;
    for (ColumnSummary &c : columns) {
        if (c.link == ColumnSummary::Link::Empty)
            continue;
        // The gap runs from the previous column with data's last frame to this column's first.
        // Example: 5000 then 15000 with gapMs 10000 is Joined, but 15001 is not.
        if (previousMs >= 0 && c.firstMs - previousMs <= gapMs)
            c.link = ColumnSummary::Link::Joined;
        previousMs = c.lastMs;
    }
}

int columnOf(qint64 ms, double fromMs, double msPerColumn, int count)
{
    // Times before fromMs fall into column 0 and times after the last column into column count −
    // 1. Example: fromMs 0, 100 ms per column and ms 250 give column 2.
    return int(std::clamp(std::floor((double(ms) - fromMs) / msPerColumn), 0.0, double(count - 1)));
}
