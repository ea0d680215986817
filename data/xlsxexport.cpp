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
#include <limits>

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
    // The heading is the first row, or an empty row when there are none; the count drops that row
    // but never goes below 0. The lambda keeps its own copy of the rows and shifts by one. With
    // three rows, row(1) is rows[2].
    return {name, rows.value(0), qMax<qint64>(0, rows.size() - 1), [rows](qint64 r) { return rows.value(r + 1); }};
}
} // namespace

// The time column comes first and only when `withTimes` is set, matching xlsxDataRow, which adds a
// time cell only when `time` is non-null. Then come one reading column per channel and the added
// headings, in that order.
TableRow xlsxDataHeading(bool withTimes, const ChannelSettings &channels, const AddedColumns &added)
{
    TableRow heading;
    if (withTimes)
        heading << QStringLiteral("Fecha y hora");
    for (int k = 0; k < kChannelCount; ++k)
        heading << QStringLiteral("%1 (lectura)").arg(channels[size_t(k)].name);
    for (const QString &h : added.headings)
        heading << h;
    return heading;
}

TableRow xlsxDataRow(const SampleTime *time, const ChannelReadings &readings, const ChannelSettings &channels,
                     const AddedColumns &added)
{
    TableRow row;
    if (time)
        row << *time;
    // Readings go in as qint64, so they are written as plain numbers without the two-decimal
    // format.
    for (int reading : readings)
        row << qint64(reading);
    // A NaN becomes an empty text cell, and the writer skips empty text, so the cell stays blank.
    for (double v : added.values(channels, readings))
        row << (std::isnan(v) ? TableCell(QString()) : TableCell(v));
    return row;
}

XlsxSheet channelsSheet(const ChannelSettings &channels)
{
    return tableSheet(QStringLiteral("Canales"), asCells(channelSetupTable(channels)));
}

QList<XlsxSheet> recordingSheets(const Recording &recording, const ChannelSettings &channels)
{
    const AddedColumns added = addedColumns(&channels);
    // The row function captures the recording, channels and added columns by value, so it still
    // works after this function returns. Each row is built only when the writer asks for it.
    XlsxSheet data{QStringLiteral("Datos"), xlsxDataHeading(recording.hasTimes(), channels, added), recording.sampleCount(),
                   [recording, channels, added](qint64 i) {
                       return xlsxDataRow(recording.hasTimes() ? &recording.times.at(i) : nullptr,
                                          recording.readings.at(i), channels, added);
                   }};
    const RecordingStatistics statistics = statisticsOf(recording, 1, recording.sampleCount(), &channels);
    return {data, channelsSheet(channels),
            tableSheet(QStringLiteral("Estadísticas"), statisticsCells(statistics, recording, channels))};
}

// When a sheet holds more than `rows` rows, it becomes ceiling(sheet.rows / rows) parts. With
// 2,500,000 rows and the default limit, that gives 3 parts: "Datos" with rows 0–1,048,574, "Datos
// 2" with rows 1,048,575–2,097,149, and "Datos 3" with the last 402,850 rows.
QList<XlsxSheet> splitLongSheet(const XlsxSheet &sheet, qint64 rows)
{
    if (sheet.rows <= rows)
        return {sheet};
    QList<XlsxSheet> parts;
    const qint64 count = (sheet.rows + rows - 1) / rows;
    for (qint64 p = 0; p < count; ++p) {
        XlsxSheet part = sheet;
        if (p > 0)
            part.name = QStringLiteral("%1 %2").arg(sheet.name).arg(p + 1);
        else
            part.heading << QStringLiteral("Sigue en las hojas «%1 2» a «%1 %2»").arg(sheet.name).arg(count);
        const qint64 first = p * rows;
        part.rows = qMin(rows, sheet.rows - first);
        // Each part's row function adds its offset and calls a copy of the whole sheet's row
        // function.
        part.row = [row = sheet.row, first](qint64 r) { return row(first + r); };
        parts << part;
    }
    return parts;
}

// Only data rows are counted, not headings, which matches what step adds to m_written. This lets
// rowsWritten against rowsTotal serve as progress.
qint64 XlsxWriter::rowsTotal() const
{
    qint64 total = 0;
    for (const XlsxSheet &sheet : m_sheets)
        total += sheet.rows;
    return total;
}

#ifdef VIRDELO_XLSX
namespace {
// Excel's dates start in 1900; a time carried past its field (month 13)
// is no date: it stays text.
bool asDate(const SampleTime &t, lxw_datetime &out)
{
    // The year is held as an offset from 2000. QDate rejects impossible days such as the 30th of
    // February or month 13, and the time fields are range-checked separately.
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
        // In this mode the library writes rows in order and cannot go back to a row once it has
        // moved on. That is why begin sets the widths and the heading before any data row.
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
    // Unclosed (a failure, a cancel): dropped without writing the file.
    ~Workbook()
    {
        if (m_book)
            lxw_workbook_free(m_book);
    }

    lxw_worksheet *begin(const XlsxSheet &sheet)
    {
        // A null result, such as for a sheet name the library refuses, becomes an AppError. step
        // catches it.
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
        // Widths are estimated from at most 200 rows, each built an extra time here. They are
        // capped at 60 characters plus 2 of margin.
        for (qint64 r = 0; r < qMin<qint64>(sheet.rows, 200); ++r)
            widen(sheet.row(r));
        for (qsizetype c = 0; c < widths.size(); ++c)
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), qMin(widths[c], 60) + 2, nullptr);
        worksheet_freeze_panes(ws, 1, 0);
        // The heading is written in bold at sheet row 0. Data row r goes to sheet row r + 1.
        write(ws, 0, sheet.heading, m_bold);
        return ws;
    }

    void write(lxw_worksheet *ws, const XlsxSheet &sheet, qint64 from, qint64 to)
    {
        for (qint64 r = from; r < to; ++r)
            write(ws, lxw_row_t(r + 1), sheet.row(r), nullptr);
    }

    void close()
    {
        // workbook_close writes the file and frees the workbook whether it succeeds or not, so the
        // pointer is cleared before the error is checked.
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        if (error != LXW_NO_ERROR)
            throw AppError(QStringLiteral("No se pudo escribir el libro de Excel: %1.")
                               .arg(QString::fromUtf8(lxw_strerror(error))));
    }

private:
    // Whole numbers are written unformatted and doubles with two decimals. A SampleTime that is a
    // real date is written with the date format. Anything else, including an impossible time, goes
    // in as its text. Empty text writes nothing. `text` is the bold format for the heading and
    // null for data.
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

// The workbook and the worksheet being filled are kept between calls to step.
struct XlsxWriter::Book {
    explicit Book(const QString &path)
        : book(path)
    {
    }
    Workbook book;
    lxw_worksheet *sheet = nullptr;
};

XlsxWriter::XlsxWriter() = default;
XlsxWriter::~XlsxWriter() = default;

Problem XlsxWriter::open(const QString &path, const QList<XlsxSheet> &sheets)
{
    try {
        // If the workbook cannot be created, the exception skips the assignment, so the writer's
        // earlier state stays as it was.
        m_book = std::make_unique<Book>(path);
    } catch (const AppError &e) {
        return e.problem();
    }
    m_sheets = sheets;
    m_sheet = 0;
    m_row = -1;
    m_written = 0;
    return {};
}

// With no book there is nothing left to write, so step reports done. Take sheets of 3 and 5 rows:
// step(4) writes all 3 rows of the first sheet, begins the second and writes 1 row, then returns
// false. step(10) then writes the remaining 4 rows, closes the file and returns true.
Outcome<bool> XlsxWriter::step(qint64 rows)
{
    if (!m_book)
        return true;
    try {
        while (rows > 0 && m_sheet < m_sheets.size()) {
            const XlsxSheet &sheet = m_sheets.at(m_sheet);
            // A sheet is begun the first time it is reached, so an empty sheet still gets its
            // heading.
            if (m_row < 0) {
                m_book->sheet = m_book->book.begin(sheet);
                m_row = 0;
            }
            const qint64 to = qMin(sheet.rows, m_row + rows);
            m_book->book.write(m_book->sheet, sheet, m_row, to);
            rows -= to - m_row;
            m_written += to - m_row;
            m_row = to;
            if (m_row >= sheet.rows) {
                ++m_sheet;
                m_row = -1;
            }
        }
        if (m_sheet < m_sheets.size())
            return false;
        m_book->book.close();
    } catch (const AppError &e) {
        // Any AppError, including one thrown by a row function, drops the unclosed workbook, so no
        // file is left written.
        m_book.reset();
        return e.problem();
    }
    m_book.reset();
    return true;
}

Outcome<QByteArray> xlsxBytes(const QList<XlsxSheet> &sheets)
{
    // The library writes a file of its own; the caller puts the bytes in place.
    QTemporaryDir dir;
    if (!dir.isValid())
        return Problem::said(QStringLiteral("No se pudo crear una carpeta temporal para el libro de Excel."));
    // The temporary folder and the file inside it are removed when `dir` goes out of scope. The
    // bytes are read before that happens.
    const QString path = dir.filePath(QStringLiteral("libro.xlsx"));
    XlsxWriter writer;
    if (const Problem failed = writer.open(path, sheets))
        return failed;
    // One step with the largest count writes every row and closes the file.
    const Outcome<bool> written = writer.step(std::numeric_limits<qint64>::max());
    if (!written)
        return written.problem();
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

struct XlsxWriter::Book {
};
XlsxWriter::XlsxWriter() = default;
XlsxWriter::~XlsxWriter() = default;

Problem XlsxWriter::open(const QString &, const QList<XlsxSheet> &)
{
    return Problem::said(QStringLiteral("Esta compilación no escribe libros de Excel."));
}

// open never succeeds in this build, so there is never anything to write.
Outcome<bool> XlsxWriter::step(qint64)
{
    return true;
}
#endif
