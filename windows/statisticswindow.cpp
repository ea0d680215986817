// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/statisticswindow.h"

#include "data/statistics.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The label shows the span above the table. "Copiar" has ActionRole, so pressing it copies without
// closing; only Close rejects the dialog.
StatisticsWindow::StatisticsWindow(QWidget *parent)
    : QDialog(parent)
    , m_span(new QLabel(this))
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("statisticsWindow"));
    setWindowTitle(QStringLiteral("Estadísticas"));
    m_table->setObjectName(QStringLiteral("statisticsTable"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *copy = buttons->addButton(QStringLiteral("Copiar"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("copyButton"));
    connect(copy, &QPushButton::clicked, this, &StatisticsWindow::copyTable);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_span);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(1130, 560);
}

// The first row becomes the column headings, and the rest fill the table from its row 0. A row
// shorter than the heading leaves its last cells empty. The whole list, heading included, is kept
// for copyTable.
void StatisticsWindow::showTable(const QList<QStringList> &rows, const QString &span)
{
    m_rows = rows;
    m_span->setText(span);
    const QStringList heading = rows.value(0);
    // clear() drops the previous items and heading labels, so columns from an earlier table do not
    // linger.
    m_table->clear();
    m_table->setColumnCount(int(heading.size()));
    m_table->setHorizontalHeaderLabels(heading);
    m_table->setRowCount(int(rows.size()) - 1);
    for (int r = 1; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            m_table->setItem(r - 1, c, new QTableWidgetItem(rows.at(r).at(c)));
    m_table->resizeColumnsToContents();
}

void StatisticsWindow::copyTable()
{
    // Copies the rows as given to showTable, heading row first, rather than reading the table
    // widget.
    QGuiApplication::clipboard()->setText(tabSeparated(m_rows));
}
