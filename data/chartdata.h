// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart's sixteen channel series, filled from the data grid.

#include "core/errors.h"
#include "core/channels.h"
#include "data/cellreader.h"
#include "data/channelsettings.h"

#include <QList>

#include <array>

// Channel k's readings in sample order; a point's X is its index.
using ChannelSeries = std::array<QList<double>, kChannelCount>;

// The grid's first data row is 1; channel k (from 1) stands in column k + 2.
constexpr int chartColumn(int channel) { return channel + 2; }

// Refills every channel, in channel order, from grid rows 1 to `rows`.
// A cell that is no number stops it with the conversion error: the channels
// before it hold their new points, its channel the rows before the bad one,
// the later channels what they held.
[[nodiscard]] Problem refillChannels(ChannelSeries &series, const CellReader &cell, int rows);

// Every channel's values, sample by sample (channelValues): each series
// keeps its length, and a reading a shorter series lacks counts as missing.
ChannelSeries seriesValues(const ChannelSettings &channels, const ChannelSeries &readings);
