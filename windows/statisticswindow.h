// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Estadísticas": a table with one row per channel, copied as tab-separated
// text.

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QTableWidget;

class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    explicit StatisticsWindow(QWidget *parent = nullptr);

    // The table's heading row and rows, and what they cover.
    void showTable(const QList<QStringList> &rows, const QString &span);
    // The table as tab-separated text, onto the clipboard.
    void copyTable();

private:
    QLabel *m_span;
    QTableWidget *m_table;
    QList<QStringList> m_rows;
};
