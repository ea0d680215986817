// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Minimum, maximum and mean of each channel over a span of a recording's
// samples, and the table the statistics window shows and copies.

#include "data/channelsettings.h"
#include "data/recording.h"
#include "data/recordingstore.h"
#include "data/tablecells.h"

#include <QList>
#include <QStringList>

#include <array>

struct ChannelStatistics {
    int samples = 0;
    int minimum = 0;
    int maximum = 0;
    double mean = 0;
    int minimumRow = 0; // the first row (from 1) holding the minimum
    int maximumRow = 0;
    // A thermocouple's values, sample by sample: its curve and its reference
    // junction do not carry the readings' minimum, maximum and mean over.
    // Only the samples in range count.
    int valueSamples = 0;
    double valueMinimum = 0;
    double valueMaximum = 0;
    double valueMean = 0;
    // With alarm limits: the samples whose value was above the high limit,
    // and below the low one.
    int samplesAbove = 0;
    int samplesBelow = 0;
};

using RecordingStatistics = std::array<ChannelStatistics, kChannelCount>;

// Over rows `firstRow` to `lastRow` (from 1), as far as they have readings;
// with `channels`, the thermocouples' values too.
RecordingStatistics statisticsOf(const Recording &recording, int firstRow, int lastRow,
                                 const ChannelSettings *channels = nullptr);

// A heading row, then one row per channel: its name, the number of samples,
// minimum, its date and time, maximum, its date and time, mean; then the
// same three in the channel's unit, and the unit, for a converted channel.
// When a channel has alarm limits, four columns more: the samples above the
// high limit and the time they cover, the same below the low.
QList<QStringList> statisticsTable(const RecordingStatistics &statistics, const Recording &recording,
                                   const ChannelSettings &channels);
// The same table as values: counts whole, minimum, maximum and means as
// numbers, the times of the minimum and maximum as sample times.
QList<TableRow> statisticsCells(const RecordingStatistics &statistics, const Recording &recording,
                                const ChannelSettings &channels);
// The same table for a span of a store too long for the data window, from
// its summary: minimum, maximum and mean per channel and in its unit (a
// thermocouple's from its readings' with the reference junction's mean), no
// times of the minimum and maximum, no time in alarm.
QList<QStringList> summaryStatisticsTable(const BucketSummary &summary, const ChannelSettings &channels);
// "Lecturas del 01/12/2026 08:00:00 al 16/12/2026 10:20:05 (1296000)": the
// PC times of the span's first and last frames.
QString summarySpanText(const BucketSummary &summary);

// A cell as the statistics window shows it (two decimals with the
// interface's decimal mark; a time as date and time).
QString tableCellText(const TableCell &cell);

// Cells separated by tabs, rows by line ends: for pasting into a spreadsheet.
QString tabSeparated(const QList<QStringList> &rows);
