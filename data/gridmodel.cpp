// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/gridmodel.h"

GridModel::GridModel(int columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
    , m_cells(size_t(columns))
{
}

QString GridModel::cell(int logicalColumn, int row) const
{
    if (logicalColumn < 0 || logicalColumn >= m_columns || row < 0)
        return QString();
    const auto &column = m_cells[size_t(logicalColumn)];
    return size_t(row) < column.size() ? column[size_t(row)] : QString();
}

QString *GridModel::slot(int logicalColumn, int row)
{
    if (logicalColumn < 0 || logicalColumn >= m_columns || row < 0)
        return nullptr;
    auto &column = m_cells[size_t(logicalColumn)];
    if (column.size() <= size_t(row))
        column.resize(size_t(row) + 1);
    return &column[size_t(row)];
}

void GridModel::cellChanged(int logicalColumn, int row)
{
    if (row == 0 && logicalColumn > 0)
        emit headerDataChanged(Qt::Horizontal, logicalColumn - 1, logicalColumn - 1);
    else if (logicalColumn == 0 && row > 0 && row < m_rowCount)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else if (row > 0 && row < m_rowCount && logicalColumn > 0) {
        const QModelIndex i = index(row - 1, logicalColumn - 1);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
}

void GridModel::setCell(int logicalColumn, int row, const QString &text)
{
    QString *s = slot(logicalColumn, row);
    if (!s || *s == text)
        return;
    *s = text;
    cellChanged(logicalColumn, row);
}

void GridModel::setColumn(int logicalColumn, int firstRow, const QStringList &texts)
{
    if (texts.isEmpty() || !slot(logicalColumn, firstRow + int(texts.size()) - 1))
        return;
    auto &column = m_cells[size_t(logicalColumn)];
    for (qsizetype i = 0; i < texts.size(); ++i)
        column[size_t(firstRow + i)] = texts.at(i);
    if (logicalColumn == 0)
        emit headerDataChanged(Qt::Vertical, 0, qMax(0, m_rowCount - 2));
    else if (m_rowCount > 1)
        emit dataChanged(index(0, logicalColumn - 1), index(m_rowCount - 2, logicalColumn - 1));
}

void GridModel::clearCells(int logicalColumn, int firstRow, int lastRow)
{
    if (logicalColumn < 0 || logicalColumn >= m_columns)
        return;
    auto &column = m_cells[size_t(logicalColumn)];
    const size_t end = qMin(column.size(), size_t(lastRow) + 1);
    for (size_t r = size_t(qMax(0, firstRow)); r < end; ++r)
        column[r].clear();
    if (logicalColumn == 0 || firstRow == 0)
        emit headerDataChanged(logicalColumn == 0 ? Qt::Vertical : Qt::Horizontal, 0,
                               logicalColumn == 0 ? qMax(0, m_rowCount - 2) : m_columns - 2);
    if (logicalColumn > 0 && m_rowCount > 1)
        emit dataChanged(index(0, logicalColumn - 1), index(m_rowCount - 2, logicalColumn - 1));
}

void GridModel::setGridRowCount(int rows)
{
    rows = qMax(1, rows);
    if (rows == m_rowCount)
        return;
    beginResetModel();
    m_rowCount = rows;
    endResetModel();
}

int GridModel::rowCount(const QModelIndex &parent) const
{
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
    return cell(index.column() + 1, index.row() + 1);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? cell(section + 1, 0) : cell(0, section + 1);
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
