// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recording as an Excel workbook (.xlsx): dates as dates and numbers as
// numbers whatever the spreadsheet's language. Built only where the
// platform has libxlsxwriter; elsewhere the export is not offered.

#include "core/errors.h"
#include "data/channelsettings.h"
#include "data/csvexport.h"
#include "data/recording.h"
#include "data/tablecells.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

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

// The rows a sheet holds below its heading.
constexpr qint64 kXlsxSheetRows = 1'048'575;
// A sheet longer than `rows` as several: "Datos", "Datos 2", ...; the first
// says in its heading row where the rest goes on.
QList<XlsxSheet> splitLongSheet(const XlsxSheet &sheet, qint64 rows = kXlsxSheetRows);

// A workbook written into a file a few rows at a time, so that an export of
// any length never stops the program for long. A row function may throw
// AppError: the writing fails with its problem.
class XlsxWriter {
public:
    XlsxWriter();
    ~XlsxWriter();
    Problem open(const QString &path, const QList<XlsxSheet> &sheets);
    // Writes up to `rows` rows more; true once all are written and the file
    // is closed.
    Outcome<bool> step(qint64 rows);
    qint64 rowsWritten() const { return m_written; }
    qint64 rowsTotal() const;

private:
    struct Book;
    std::unique_ptr<Book> m_book;
    QList<XlsxSheet> m_sheets;
    qsizetype m_sheet = 0;
    qint64 m_row = -1; // -1: the sheet is not begun
    qint64 m_written = 0;
};

// One sample as the data sheet has it: its date and time (none when `time`
// is null), its readings, then the added columns of the CSV.
TableRow xlsxDataRow(const SampleTime *time, const ChannelReadings &readings, const ChannelSettings &channels,
                     const AddedColumns &added);
// "Canales": the channels' set-up.
XlsxSheet channelsSheet(const ChannelSettings &channels);
// The data sheet's heading.
TableRow xlsxDataHeading(bool withTimes, const ChannelSettings &channels, const AddedColumns &added);

// "Datos": per sample its date and time, the sixteen readings, the
// converted values and reference junctions (as the CSV has them);
// "Canales": the channels' set-up; "Estadísticas": of every sample.
QList<XlsxSheet> recordingSheets(const Recording &recording, const ChannelSettings &channels);
