// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A grid of text cells by (column as created, row): cells are kept whatever
// their row, the row count only decides what is shown; row 0 and column 0
// are the headings; nothing is editable. Model rows and columns are the
// grid's rows 1.. and columns 1..
//
// A column holds runs of rows, each shown from a sequence of values (a
// recording's dates, a channel's readings, row numbers) whose text is made
// when a cell is asked for: a day of readings costs its values, not a
// string per cell. A run written over part of another cuts it; what is left
// of the older run still shows.

#include "core/channels.h"
#include "core/sampletime.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The texts of a run of cells, by their place in the run from 0.
class CellTexts {
public:
    virtual ~CellTexts() = default;
    virtual QString text(qsizetype i) const = 0;
    // The value, where the cell holds a number whose text reads back as it
    // (a reading below 10000); nullopt otherwise.
    virtual std::optional<double> number(qsizetype) const { return std::nullopt; }
};

using CellTextsPtr = std::shared_ptr<const CellTexts>;

// Texts as they are given.
CellTextsPtr fixedTexts(const QStringList &texts);
// 1, 2, 3 ...: a run's place plus one.
CellTextsPtr rowNumberTexts();
// The date (DD/MM/YYYY) or the time (HH:MM:SS) of each sample.
CellTextsPtr sampleDateTexts(const QList<SampleTime> &times);
CellTextsPtr sampleTimeTexts(const QList<SampleTime> &times);
// Channel `channel`'s reading (from 0) of each sample, as readingText writes it.
CellTextsPtr readingTexts(const QList<ChannelReadings> &readings, int channel);

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(int columns, QObject *parent = nullptr);

    // By column as created (not as currently shown).
    QString cell(int logicalColumn, int row) const;
    // The cell's value where the cell is a number held as one; nullopt where
    // only its text can tell.
    std::optional<double> number(int logicalColumn, int row) const;
    void setCell(int logicalColumn, int row, const QString &text);
    // Shows `texts` from `firstRow` on, for `count` rows (one view update).
    void setColumn(int logicalColumn, int firstRow, qsizetype count, CellTextsPtr texts);
    void setColumn(int logicalColumn, int firstRow, const QStringList &texts);
    void clearCells(int logicalColumn, int firstRow, int lastRow);

    int gridRowCount() const { return m_rowCount; }
    void setGridRowCount(int rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // Rows first to last show texts from place (row - base).
    struct Run {
        int first;
        int last;
        int base;
        CellTextsPtr texts;
    };
    using Column = std::vector<Run>; // in row order, none overlapping

    const Run *runAt(int logicalColumn, int row) const;
    // Rows first to last left empty in the column, runs cut around them.
    void cut(Column &column, int first, int last);
    void put(int logicalColumn, int first, int last, CellTextsPtr texts);
    void rowsChanged(int logicalColumn, int first, int last);

    int m_columns;
    int m_rowCount = 1;
    std::vector<Column> m_cells; // by logical column
};
