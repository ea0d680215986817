// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/chartdata.h"

#include "core/errors.h"

void refillChannels(ChannelSeries &series, const CellReader &cell, int rows)
{
    for (int k = 1; k <= kChannelCount; ++k) {
        QList<double> &points = series[size_t(k - 1)];
        points.clear();
        if (rows <= 0)
            continue;
        points.reserve(rows);
        for (int r = 1; r <= rows; ++r)
            points.append(realValue(cell(chartColumn(k), r)));
    }
}
