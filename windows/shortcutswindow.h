// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Atajos de teclado": every shortcut of every window, read from the windows
// themselves, so that the list cannot drift from what the keys do.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

class QTableWidget;

class ShortcutsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ShortcutsWindow(QWidget *parent = nullptr);

    // Rows of window, keys and what they do: the actions and buttons with a
    // shortcut in each window (by the name given), then the keys every
    // window shares.
    void listShortcutsOf(const QList<QPair<QString, QWidget *>> &windows);
    const QList<QStringList> &rows() const { return m_rows; }

private:
    QTableWidget *m_table;
    QList<QStringList> m_rows;
};
