// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recording as CSV (RFC 4180, UTF-8): a heading row, then one row per
// sample with its date and time as one ISO 8601 column (empty when the rate
// was unknown) and each channel's reading as a whole number.

#include "data/channelsettings.h"
#include "data/recording.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QStringView>

#include <optional>

// With channel settings, each converted channel adds a column after the
// sixteen, headed "name (unit)", with the converted value (empty when out of
// range); then each thermocouple a column "union fria canal k (°C)" with the
// reference junction's temperature its value was taken with.
// A text field as RFC 4180 has it: quoted when it holds the separator, a
// quote or a line break, its quotes doubled; UTF-8. One that begins with "=",
// "+", "-", "@", a tab or a CR gets an apostrophe first, so that no
// spreadsheet runs it. Numbers are not written through it.
QByteArray csvField(const QString &text, char separator = ',');

QByteArray csvText(const Recording &recording, const ChannelSettings *channels = nullptr);

// The same columns for a spreadsheet set to Spanish, which a double click
// opens with numbers as numbers: a UTF-8 byte-order mark, ";" between
// fields, the decimal comma, the date and time as "dd/mm/aaaa hh:mm:ss".
// The same bytes under any locale.
QByteArray spanishCsvText(const Recording &recording, const ChannelSettings *channels = nullptr);

// The columns an export adds after the sixteen readings, as above.
struct AddedColumns {
    QList<int> converted; // channels (from 0) with a converted value
    QList<int> junctions; // thermocouples (from 0), for their reference junction
    QStringList headings;
    // A sample's added values in the columns' order (NaN when out of range).
    QList<double> values(const ChannelSettings &channels, const ChannelReadings &readings) const;
};
AddedColumns addedColumns(const ChannelSettings *channels);

// spanishCsvText a row at a time: its heading with the byte-order mark, and
// one row added to `out` (`time` null: none).
QByteArray spanishCsvHeading(const AddedColumns &added);
void addSpanishCsvRow(QByteArray &out, const SampleTime *time, const ChannelReadings &readings,
                      const ChannelSettings *channels, const AddedColumns &added);

// Whether a first line is the heading csvText writes; columns added after
// the sixteen channels are let through.
bool isCsvHeading(QByteArrayView line);

// One data row as csvText writes it, columns after the channels ignored;
// false for anything else.
bool parseCsvRow(QStringView line, std::optional<SampleTime> &time, ChannelReadings &readings);
