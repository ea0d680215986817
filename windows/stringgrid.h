// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data window's grid: cells addressed by (current column index, row) as
// the user sees them; columns move by dragging their heading cell; cells are
// separated by 3-pixel lines.

#include "data/gridmodel.h"

#include <QTableView>

class StringGrid : public QTableView {
    Q_OBJECT
public:
    explicit StringGrid(int columns, QWidget *parent = nullptr);

    // Cells by current column index, as the user sees the columns now.
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);
    int rowCountShown() const { return m_model.gridRowCount(); }
    void setRowCountShown(int rows) { m_model.setGridRowCount(qMax(1, rows)); }

    // The column created as `logical` that now stands at `column`.
    int logicalColumn(int column) const;
    // Moves the column at current index `from` to `to`, as a drag does.
    void moveColumn(int from, int to);
    void setColumnWidthAt(int column, int width);
    // The selected rectangle (else the current cell) as a spreadsheet pastes
    // it, its columns' headings first; empty when there is neither.
    QString selectionText() const;

    GridModel &gridModel() { return m_model; }
    const GridModel &gridModel() const { return m_model; }

private:
    GridModel m_model;
};
