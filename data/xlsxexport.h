// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recording as an Excel workbook (.xlsx): dates as dates and numbers as
// numbers whatever the spreadsheet's language. Built only where the
// platform has libxlsxwriter; elsewhere the export is not offered.

#include "core/errors.h"
#include "data/channelsettings.h"
#include "data/recording.h"
#include "data/tablecells.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// One sheet: a heading row (bold, kept in view when scrolling), then rows
// made one at a time as they are written.
struct XlsxSheet {
    QString name;
    TableRow heading;
    qint64 rows = 0;
    std::function<TableRow(qint64 row)> row; // from 0
};

// Whether this build writes workbooks.
bool xlsxAvailable();
// The workbook's bytes, or why it cannot be made.
Outcome<QByteArray> xlsxBytes(const QList<XlsxSheet> &sheets);

// "Datos": per sample its date and time, the sixteen readings, the
// converted values and reference junctions (as the CSV has them);
// "Canales": the channels' set-up; "Estadísticas": of every sample.
QList<XlsxSheet> recordingSheets(const Recording &recording, const ChannelSettings &channels);
