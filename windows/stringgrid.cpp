// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/stringgrid.h"

#include "data/export.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <climits>

namespace {
// Cells separated by 3-pixel lines, drawn inside each cell's right and bottom edge.
class WideGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o = option;
        o.rect.adjust(0, 0, -kLine, -kLine);
        QStyledItemDelegate::paint(p, o, index);
        const QColor line = option.palette.color(QPalette::Mid);
        p->fillRect(QRect(option.rect.right() - kLine + 1, option.rect.top(), kLine, option.rect.height()), line);
        p->fillRect(QRect(option.rect.left(), option.rect.bottom() - kLine + 1, option.rect.width(), kLine), line);
    }

private:
    static constexpr int kLine = 3;
};
} // namespace

StringGrid::StringGrid(int columns, QWidget *parent)
    : QTableView(parent)
    , m_model(columns)
{
    setModel(&m_model);
    setShowGrid(false);
    setItemDelegate(new WideGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control, as in any other.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone); // narrow columns clip their text, they do not abbreviate it
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionsMovable(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(10);
    verticalHeader()->setMinimumSectionSize(10);
}

int StringGrid::logicalColumn(int column) const
{
    if (column <= 0)
        return column;
    return 1 + horizontalHeader()->logicalIndex(column - 1);
}

QString StringGrid::cell(int column, int row) const
{
    return m_model.cell(logicalColumn(column), row);
}

void StringGrid::setCell(int column, int row, const QString &text)
{
    m_model.setCell(logicalColumn(column), row, text);
}

void StringGrid::moveColumn(int from, int to)
{
    if (from <= 0 || to <= 0)
        return; // the fixed column stays where it is
    horizontalHeader()->moveSection(from - 1, to - 1);
}

void StringGrid::setColumnWidthAt(int column, int width)
{
    if (column == 0)
        verticalHeader()->setFixedWidth(width);
    else
        setColumnWidth(column - 1, width);
}

QString StringGrid::selectionText() const
{
    // From the ranges, not cell by cell: a day's rows are millions of cells.
    QList<QPair<QModelIndex, QModelIndex>> corners;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        corners.append({range.topLeft(), range.bottomRight()});
    if (corners.isEmpty() && currentIndex().isValid())
        corners.append({currentIndex(), currentIndex()});
    if (corners.isEmpty())
        return {};
    // In the grid's terms: the columns as they stand now, rows from 1.
    int left = INT_MAX, right = 0, top = INT_MAX, bottom = 0;
    for (const auto &[topLeft, bottomRight] : std::as_const(corners)) {
        for (int c = topLeft.column(); c <= bottomRight.column(); ++c) {
            const int column = 1 + horizontalHeader()->visualIndex(c);
            left = qMin(left, column);
            right = qMax(right, column);
        }
        top = qMin(top, topLeft.row() + 1);
        bottom = qMax(bottom, bottomRight.row() + 1);
    }
    return tabSeparatedCells([this](int c, int r) { return cell(c, r); }, left, right, top, bottom);
}
