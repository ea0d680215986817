// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A grid of text cells by (column as created, row): cells are kept whatever
// their row, the row count only decides what is shown; row 0 and column 0
// are the headings; nothing is editable. Model rows and columns are the
// grid's rows 1.. and columns 1..

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(int columns, QObject *parent = nullptr);

    // By column as created (not as currently shown).
    QString cell(int logicalColumn, int row) const;
    void setCell(int logicalColumn, int row, const QString &text);
    // Fills a column's cells from `firstRow` on in one go (one view update).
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
    QString *slot(int logicalColumn, int row);
    void cellChanged(int logicalColumn, int row);

    int m_columns;
    int m_rowCount = 1;
    std::vector<std::vector<QString>> m_cells; // [column][row]
};

