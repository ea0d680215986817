// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One download as values: when it started, at which rate, and per sample its
// date and time and sixteen readings. The grid, CSV, the statistics, the
// chart's files and the trend are drawn from it. Two read the grid back
// instead, by its current column order, because what they must do depends on
// how the user dragged the columns: the chart ("GRAFICAR") and the text
// export ("GUARDAR").

#include "core/channels.h"
#include "core/errors.h"
#include "data/timestamps.h"

#include <QList>
#include <QString>
#include <QStringView>

struct Recording {
    enum class Form {
        Whole, // a download that reached its end marker
        EndedEarly, // a download that ended early: every record is a sample
        Saved // a text export or a CSV file: samples without start or rate
    };
    Form form = Form::Whole;

    // From the dump's header; a recording without one (a saved form, or a
    // header that did not decode) has no start and no rate.
    bool hasStart = false;
    SampleTime start;
    // The rate text the data window shows, and the interval it names (0 when
    // it names none: the samples then carry no time).
    QString rateText;
    int intervalMinutes = 0;

    // The samples shown: rows 1 to rowCount.
    int rowCount = 0;
    // The time of each row, when the rate is known.
    QList<SampleTime> times;
    // The readings of rows 1 onward as far as they decoded. A whole dump
    // decodes one row more than it shows: the closing row the logger sends.
    QList<ChannelReadings> readings;

    // A text export's columns in the order it wrote them, which is the order
    // the user had dragged the grid's into: for each place from the first,
    // the column it held (1 the date, 2 the time, k + 2 channel k). Empty for
    // the order the grid's columns were made in.
    QList<int> savedColumnOrder;

    // Where decoding stopped short (the damage), in the words of the
    // conversion error; none when it went through.
    Problem damage;

    // Samples with their readings: rows 1 to this.
    int sampleCount() const { return int(qMin<qsizetype>(rowCount, readings.size())); }
    bool hasTimes() const { return !times.isEmpty(); }
};

// "01/01/2005 00:00:07 - 01/01/2005 00:10:07": the first and the last
// sample's date and time; empty when the samples carry no time.
QString timeSpanText(const Recording &recording);
// The same over samples `first` to `last` (from 0); empty when none is there.
QString timeSpanText(const Recording &recording, int first, int last);

// What one decoding of a dump leaves for the next, as the data window keeps
// it from one opening to the next: the rate shown and the month lengths.
struct DumpMemory {
    QString rateText;
    MonthLengths calendar;
};

// The dump as the data window reads it: line 0 the header, then the samples,
// then the closing row (decoded, never shown), then the end marker's line. A dump that ended early is a header and records only, every record a
// sample. Decoding stops at the first character that is not a digit where a
// digit is read; the header is read whole before anything is taken from it.
Recording decodeDump(const QString &dump, Recording::Form form, DumpMemory &memory);
// The samples such a decoding shows, without decoding anything.
int dumpRowCount(const QString &dump, Recording::Form form);
