// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/gridmodel.h"

#include "core/formats.h"

#include <algorithm>
#include <climits>

namespace {
// Holds its own copy of the list. QStringList::value gives an empty string for a place outside the
// list, so rows of a run past the list's end show empty.
class FixedTexts : public CellTexts {
public:
    explicit FixedTexts(const QStringList &texts)
        : m_texts(texts)
    {
    }
    QString text(qsizetype i) const override { return m_texts.value(i); }

private:
    QStringList m_texts;
};

class RowNumbers : public CellTexts {
public:
    // Has no upper bound: a run of any length shows its places counted from 1, so place 0 shows
    // "1".
    QString text(qsizetype i) const override { return QString::number(i + 1); }
};

// The samples' times, shared with the recording they come from.
class SampleTimes : public CellTexts {
public:
    SampleTimes(const QList<SampleTime> &times, bool dates)
        : m_times(times)
        , m_dates(dates)
    {
    }
    QString text(qsizetype i) const override
    {
        // A place outside the samples shows empty rather than reading past the list.
        if (i < 0 || i >= m_times.size())
            return QString();
        return m_dates ? m_times.at(i).dateText() : m_times.at(i).timeText();
    }

private:
    QList<SampleTime> m_times;
    bool m_dates;
};

class Readings : public CellTexts {
public:
    Readings(const QList<ChannelReadings> &readings, int channel)
        : m_readings(readings)
        , m_channel(size_t(channel))
    {
    }
    QString text(qsizetype i) const override
    {
        // A place outside the readings shows empty. Otherwise the text comes from readingText over
        // the reading of this run's channel.
        return i >= 0 && i < m_readings.size() ? readingText(m_readings.at(i)[m_channel]) : QString();
    }
    std::optional<double> number(qsizetype i) const override
    {
        if (i < 0 || i >= m_readings.size())
            return std::nullopt;
        const int reading = m_readings.at(i)[m_channel];
        // Larger ones are written with four significant digits, and read back so.
        return reading >= 0 && reading < 10000 ? std::optional<double>(reading) : std::nullopt;
    }

private:
    QList<ChannelReadings> m_readings;
    size_t m_channel;
};
} // namespace

CellTextsPtr fixedTexts(const QStringList &texts)
{
    return std::make_shared<FixedTexts>(texts);
}

CellTextsPtr rowNumberTexts()
{
    return std::make_shared<RowNumbers>();
}

CellTextsPtr sampleDateTexts(const QList<SampleTime> &times)
{
    return std::make_shared<SampleTimes>(times, true);
}

CellTextsPtr sampleTimeTexts(const QList<SampleTime> &times)
{
    return std::make_shared<SampleTimes>(times, false);
}

CellTextsPtr readingTexts(const QList<ChannelReadings> &readings, int channel)
{
    return std::make_shared<Readings>(readings, channel);
}

// Each column starts with no runs, so every cell reads empty. m_rowCount starts at 1, the heading
// row alone, so the model first shows no rows.
GridModel::GridModel(int columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
    , m_cells(size_t(columns))
{
}

// Binary search over the column's runs, which relies on them being sorted by first row and never
// overlapping. Example: with runs 1..5 and 8..10, row 6 finds 8..10 as the first run starting
// after it, steps back to 1..5, and returns null because 6 > 5; row 9 returns 8..10.
const GridModel::Run *GridModel::runAt(int logicalColumn, int row) const
{
    if (logicalColumn < 0 || logicalColumn >= m_columns || row < 0)
        return nullptr;
    const Column &column = m_cells[size_t(logicalColumn)];
    // The last run that starts at or before the row.
    auto after = std::upper_bound(column.cbegin(), column.cend(), row,
                                  [](int r, const Run &run) { return r < run.first; });
    if (after == column.cbegin())
        return nullptr;
    const Run &run = *(after - 1);
    return row <= run.last ? &run : nullptr;
}

QString GridModel::cell(int logicalColumn, int row) const
{
    const Run *run = runAt(logicalColumn, row);
    // The place is counted from the run's base, not from its first row. If a run is put over rows
    // 10..20 and rows 12..15 are then cut, the piece 16..20 keeps base 10, so row 16 still reads
    // place 6.
    return run ? run->texts->text(row - run->base) : QString();
}

std::optional<double> GridModel::number(int logicalColumn, int row) const
{
    const Run *run = runAt(logicalColumn, row);
    return run ? run->texts->number(row - run->base) : std::nullopt;
}

void GridModel::cut(Column &column, int first, int last)
{
    Column kept;
    // Only a run that spans the whole cut range splits into two pieces, so the column grows by at
    // most one run.
    kept.reserve(column.size() + 1);
    for (const Run &run : column) {
        // Runs are visited in row order and each one yields its pieces in row order, so the kept
        // column stays sorted.
        if (run.last < first || run.first > last) {
            kept.push_back(run);
            continue;
        }
        // Each remaining piece keeps the old base and shares the old texts, so it still shows the
        // same values in the same rows.
        if (run.first < first)
            kept.push_back({run.first, first - 1, run.base, run.texts});
        if (run.last > last)
            kept.push_back({last + 1, run.last, run.base, run.texts});
    }
    column.swap(kept);
}

void GridModel::put(int logicalColumn, int first, int last, CellTextsPtr texts)
{
    // Does no bounds check on the column; every caller checks the column first.
    Column &column = m_cells[size_t(logicalColumn)];
    // The rows are cut first so the new run overlaps nothing. lower_bound then finds the first run
    // starting at or after `first`, which keeps the column sorted.
    cut(column, first, last);
    const auto at = std::lower_bound(column.begin(), column.end(), first,
                                     [](const Run &run, int r) { return run.first < r; });
    column.insert(at, Run{first, last, first, std::move(texts)});
}

void GridModel::rowsChanged(int logicalColumn, int first, int last)
{
    // Grid row 0 holds the horizontal headings, so a change there in column c is heading section c
    // - 1. Column 0's own row 0 is the corner cell, which is not shown and gets no signal.
    if (first == 0 && logicalColumn > 0)
        emit headerDataChanged(Qt::Horizontal, logicalColumn - 1, logicalColumn - 1);
    first = qMax(first, 1);
    // Rows past the row count are kept but not shown, so no signal is sent for them.
    last = qMin(last, m_rowCount - 1);
    if (first > last)
        return;
    // Column 0 holds the vertical headings: grid rows first..last become heading sections
    // first-1..last-1.
    if (logicalColumn == 0)
        emit headerDataChanged(Qt::Vertical, first - 1, last - 1);
    else
        emit dataChanged(index(first - 1, logicalColumn - 1), index(last - 1, logicalColumn - 1), {Qt::DisplayRole});
}

void GridModel::setCell(int logicalColumn, int row, const QString &text)
{
    // A cell that already shows this text is left alone. This avoids splitting a run and sending a
    // signal for nothing.
    if (logicalColumn < 0 || logicalColumn >= m_columns || row < 0 || cell(logicalColumn, row) == text)
        return;
    put(logicalColumn, row, row, fixedTexts({text}));
    rowsChanged(logicalColumn, row, row);
}

void GridModel::setColumn(int logicalColumn, int firstRow, qsizetype count, CellTextsPtr texts)
{
    // Rejects an empty count and a count whose last row would not fit in an int.
    if (logicalColumn < 0 || logicalColumn >= m_columns || firstRow < 0 || count <= 0
        || count > qsizetype(INT_MAX) - firstRow)
        return;
    const int last = firstRow + int(count) - 1;
    put(logicalColumn, firstRow, last, std::move(texts));
    rowsChanged(logicalColumn, firstRow, last);
}

void GridModel::setColumn(int logicalColumn, int firstRow, const QStringList &texts)
{
    // An empty list gives a count of 0, so nothing changes; the rows are not cleared.
    setColumn(logicalColumn, firstRow, texts.size(), fixedTexts(texts));
}

void GridModel::clearCells(int logicalColumn, int firstRow, int lastRow)
{
    if (logicalColumn < 0 || logicalColumn >= m_columns || lastRow < firstRow)
        return;
    // Only the cut clamps the first row to 0; rowsChanged clamps it again to 1 for the signal.
    cut(m_cells[size_t(logicalColumn)], qMax(0, firstRow), lastRow);
    rowsChanged(logicalColumn, firstRow, lastRow);
}

void GridModel::setGridRowCount(int rows)
{
    // The row count is never below 1, because row 0 is the heading row. Cells beyond the new count
    // are kept and show again if the count grows.
    rows = qMax(1, rows);
    if (rows == m_rowCount)
        return;
    beginResetModel();
    m_rowCount = rows;
    endResetModel();
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // One less than the grid's count, because grid row 0 is the heading row.
    return parent.isValid() ? 0 : m_rowCount - 1;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns - 1;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // Model row r and column c are grid row r + 1 and column c + 1.
    return cell(index.column() + 1, index.row() + 1);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Horizontal section s is row 0 of grid column s + 1; vertical section s is column 0 of grid
    // row s + 1.
    return orientation == Qt::Horizontal ? cell(section + 1, 0) : cell(0, section + 1);
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    // Cells can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
