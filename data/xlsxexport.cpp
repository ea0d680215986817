// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/xlsxexport.h"

#include "core/errors.h"
#include "data/csvexport.h"
#include "data/statistics.h"
#include "data/testreport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

#ifdef VIRDELO_XLSX
#include <xlsxwriter.h>
#endif

namespace {
// A settings field that is a number ("1.5", "-40") is one in the sheet.
TableCell numberOrText(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && !text.contains(QLatin1Char(' ')) ? TableCell(v) : TableCell(text);
}

QList<TableRow> asCells(const QList<QStringList> &texts)
{
    QList<TableRow> rows;
    for (const QStringList &row : texts) {
        TableRow cells;
        for (const QString &t : row)
            cells << numberOrText(t);
        rows << cells;
    }
    return rows;
}

// A fixed table as a sheet: its first row the heading.
XlsxSheet tableSheet(const QString &name, const QList<TableRow> &rows)
{
    return {name, rows.value(0), qMax<qint64>(0, rows.size() - 1), [rows](qint64 r) { return rows.value(r + 1); }};
}
} // namespace

QList<XlsxSheet> recordingSheets(const Recording &recording, const ChannelSettings &channels)
{
    const AddedColumns added = addedColumns(&channels);
    TableRow heading;
    if (recording.hasTimes())
        heading << QStringLiteral("Fecha y hora");
    for (int k = 0; k < kChannelCount; ++k)
        heading << QStringLiteral("%1 (lectura)").arg(channels[size_t(k)].name);
    for (const QString &h : added.headings)
        heading << h;
    XlsxSheet data{QStringLiteral("Datos"), heading, recording.sampleCount(),
                   [recording, channels, added](qint64 i) {
                       TableRow row;
                       if (recording.hasTimes())
                           row << recording.times.at(i);
                       const ChannelReadings &readings = recording.readings.at(i);
                       for (int reading : readings)
                           row << qint64(reading);
                       for (double v : added.values(channels, readings))
                           row << (std::isnan(v) ? TableCell(QString()) : TableCell(v));
                       return row;
                   }};
    const RecordingStatistics statistics = statisticsOf(recording, 1, recording.sampleCount(), &channels);
    return {data, tableSheet(QStringLiteral("Canales"), asCells(channelSetupTable(channels))),
            tableSheet(QStringLiteral("Estadísticas"), statisticsCells(statistics, recording, channels))};
}

#ifdef VIRDELO_XLSX
namespace {
// Excel's dates start in 1900; a time carried past its field (month 13)
// is no date: it stays text.
bool asDate(const SampleTime &t, lxw_datetime &out)
{
    const QDate day(2000 + t.year, t.month, t.day);
    if (!day.isValid() || t.hour > 23 || t.minute > 59 || t.second > 59)
        return false;
    out = lxw_datetime{2000 + t.year, t.month, t.day, t.hour, t.minute, double(t.second)};
    return true;
}

// Characters wide enough for a cell's text.
int widthOf(const TableCell &cell)
{
    if (std::holds_alternative<SampleTime>(cell))
        return 19;
    return int(tableCellText(cell).size());
}

class Workbook {
public:
    explicit Workbook(const QString &path)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE; // rows go to the file as they are written
        m_book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!m_book)
            throw AppError(QStringLiteral("No se pudo crear el libro de Excel."));
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "dd/mm/yyyy hh:mm:ss");
        m_twoDecimals = workbook_add_format(m_book);
        format_set_num_format(m_twoDecimals, "0.00");
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }

    void add(const XlsxSheet &sheet)
    {
        lxw_worksheet *ws = workbook_add_worksheet(m_book, sheet.name.toUtf8().constData());
        if (!ws)
            throw AppError(QStringLiteral("No se pudo crear la hoja %1 del libro de Excel.").arg(sheet.name));
        // Widths from the heading and the first rows, before any cell.
        QList<int> widths;
        const auto widen = [&widths](const TableRow &row) {
            for (qsizetype c = 0; c < row.size(); ++c) {
                if (widths.size() <= c)
                    widths << 0;
                widths[c] = qMax(widths[c], widthOf(row[c]));
            }
        };
        widen(sheet.heading);
        for (qint64 r = 0; r < qMin<qint64>(sheet.rows, 200); ++r)
            widen(sheet.row(r));
        for (qsizetype c = 0; c < widths.size(); ++c)
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), qMin(widths[c], 60) + 2, nullptr);
        worksheet_freeze_panes(ws, 1, 0);
        write(ws, 0, sheet.heading, m_bold);
        for (qint64 r = 0; r < sheet.rows; ++r)
            write(ws, lxw_row_t(r + 1), sheet.row(r), nullptr);
    }

    void close()
    {
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        if (error != LXW_NO_ERROR)
            throw AppError(QStringLiteral("No se pudo escribir el libro de Excel: %1.")
                               .arg(QString::fromUtf8(lxw_strerror(error))));
    }

private:
    void write(lxw_worksheet *ws, lxw_row_t row, const TableRow &cells, lxw_format *text)
    {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const auto col = lxw_col_t(c);
            const TableCell &cell = cells[c];
            lxw_datetime date{};
            if (const auto *whole = std::get_if<qint64>(&cell))
                worksheet_write_number(ws, row, col, double(*whole), nullptr);
            else if (const auto *value = std::get_if<double>(&cell))
                worksheet_write_number(ws, row, col, *value, m_twoDecimals);
            else if (const auto *time = std::get_if<SampleTime>(&cell); time && asDate(*time, date))
                worksheet_write_datetime(ws, row, col, &date, m_date);
            else if (const QString t = tableCellText(cell); !t.isEmpty())
                worksheet_write_string(ws, row, col, t.toUtf8().constData(), text);
        }
    }

    lxw_workbook *m_book = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_twoDecimals = nullptr;
};
} // namespace

bool xlsxAvailable()
{
    return true;
}

Outcome<QByteArray> xlsxBytes(const QList<XlsxSheet> &sheets)
{
    // The library writes a file of its own; the caller puts the bytes in place.
    QTemporaryDir dir;
    if (!dir.isValid())
        return Problem::said(QStringLiteral("No se pudo crear una carpeta temporal para el libro de Excel."));
    const QString path = dir.filePath(QStringLiteral("libro.xlsx"));
    try {
        Workbook book(path);
        for (const XlsxSheet &sheet : sheets)
            book.add(sheet);
        book.close();
    } catch (const AppError &e) {
        return e.problem();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Problem::said(QStringLiteral("No se pudo leer el libro de Excel recién escrito."));
    return f.readAll();
}
#else
bool xlsxAvailable()
{
    return false;
}

Outcome<QByteArray> xlsxBytes(const QList<XlsxSheet> &)
{
    return Problem::said(QStringLiteral("Esta compilación no escribe libros de Excel."));
}
#endif
