// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/chartdata.h"

#include "core/errors.h"

#include <algorithm>
#include <limits>

// Every channel is cleared and refilled from rows 1 to `rows` of the column chartColumn gives it.
// A held number is used when the reader has one; otherwise the text is parsed. The first
// unreadable cell returns its problem at once and leaves that channel part-filled and the later
// channels unchanged. With `rows` at 0 or below, every channel ends empty and no problem is
// returned.
Problem refillChannels(ChannelSeries &series, const CellReader &cell, int rows)
{
    for (int k = 1; k <= kChannelCount; ++k) {
        QList<double> &points = series[size_t(k - 1)];
        points.clear();
        if (rows <= 0)
            continue;
        points.reserve(rows);
        for (int r = 1; r <= rows; ++r) {
            if (const std::optional<double> held = cell.number(chartColumn(k), r)) {
                points.append(*held);
                continue;
            }
            const Outcome<double> value = realValue(cell(chartColumn(k), r));
            if (!value)
                return value.problem();
            points.append(*value);
        }
    }
    return {};
}

// The series may differ in length. Past a series' end its reading counts as NaN, so a thermocouple
// leaning on a shorter channel gets NaN there. Each output keeps its own input's length: with 10
// and 8 points, rows 8 and 9 are computed but written only to the first.
ChannelSeries seriesValues(const ChannelSettings &channels, const ChannelSeries &readings)
{
    qsizetype longest = 0;
    for (const QList<double> &r : readings)
        longest = std::max(longest, r.size());
    ChannelSeries out;
    for (size_t k = 0; k < size_t(kChannelCount); ++k)
        out[k].resize(readings[k].size());
    ChannelValues sample;
    for (qsizetype i = 0; i < longest; ++i) {
        for (size_t k = 0; k < size_t(kChannelCount); ++k)
            sample[k] = i < readings[k].size() ? readings[k].at(i) : std::numeric_limits<double>::quiet_NaN();
        const ChannelValues values = channelValues(channels, sample);
        for (size_t k = 0; k < size_t(kChannelCount); ++k)
            if (i < out[k].size())
                out[k][i] = values[k];
    }
    return out;
}
