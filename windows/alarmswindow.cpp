// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/alarmswindow.h"

#include "data/statistics.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The label and table are made in the initialiser list. The acknowledge button is made in the
// body, before showStates, which enables it.
AlarmsWindow::AlarmsWindow(QWidget *parent)
    : QDialog(parent)
    , m_now(new QLabel(this))
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("alarmsWindow"));
    setWindowTitle(QStringLiteral("Alarmas"));
    m_now->setObjectName(QStringLiteral("alarmsNow"));
    m_table->setObjectName(QStringLiteral("alarmsTable"));
    // The table is read-only; the copy text comes from m_rows, not from the cells.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // The column count is the heading's size; each row's cells are set up to its own length.
    m_table->setColumnCount(int(alarmTableHeading().size()));
    m_table->setHorizontalHeaderLabels(alarmTableHeading());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_acknowledge = buttons->addButton(QStringLiteral("Reconocer"), QDialogButtonBox::ActionRole);
    m_acknowledge->setObjectName(QStringLiteral("acknowledgeButton"));
    m_acknowledge->setToolTip(QStringLiteral("Anota que las alarmas de ahora se han visto y retira sus avisos"));
    connect(m_acknowledge, &QPushButton::clicked, this, &AlarmsWindow::acknowledgeRequested);
    QPushButton *copy = buttons->addButton(QStringLiteral("Copiar"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("copyButton"));
    // One handler serves both the "Copiar" button and the window's Ctrl+C action. Both put the
    // heading and all rows on the clipboard.
    auto copyAll = [this] { QGuiApplication::clipboard()->setText(tableText()); };
    connect(copy, &QPushButton::clicked, this, copyAll);
    auto *copyKey = new QAction(QStringLiteral("Copiar"), this);
    copyKey->setShortcut(QKeySequence::Copy);
    addAction(copyKey);
    connect(copyKey, &QAction::triggered, this, copyAll);
    // Close has the reject role, so it closes the dialog through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_now);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    showStates({});
    resize(720, 420);
}

// Clears m_rows and the table together, so the copied text and the rows shown stay in step. Then
// each change is added in the given order.
void AlarmsWindow::showHistory(const QList<AlarmChange> &changes, const ChannelSettings &channels)
{
    m_rows.clear();
    m_table->setRowCount(0);
    for (const AlarmChange &c : changes)
        addChange(c, channels);
}

void AlarmsWindow::addChange(const AlarmChange &change, const ChannelSettings &channels)
{
    const QStringList row = alarmTableRow(change, channels);
    // m_rows holds the same text as the table, one entry per table row, in the same order.
    m_rows << row;
    const int r = m_table->rowCount();
    m_table->insertRow(r);
    for (int c = 0; c < row.size(); ++c)
        m_table->setItem(r, c, new QTableWidgetItem(row.at(c)));
    // Wide enough for the first row, and for "reconocida" when it comes.
    if (r == 0 || change.acknowledged)
        m_table->resizeColumnsToContents();
    // Keeps the newest change, the last row, in view.
    m_table->scrollToBottom();
}

void AlarmsWindow::showStates(const std::array<AlarmState, kChannelCount> &states)
{
    // An empty text means no channel is in alarm. Then "Reconocer" is disabled and the label says
    // so. Otherwise each ';' in the text is shown as ", ".
    const QByteArray text = alarmStatesText(states);
    m_acknowledge->setEnabled(!text.isEmpty());
    m_now->setText(text.isEmpty() ? QStringLiteral("Ningún canal en alarma.")
                                  : QStringLiteral("En alarma ahora (A alta, B baja, O termopar abierto): %1")
                                        .arg(QString::fromLatin1(text).replace(QLatin1Char(';'), QStringLiteral(", "))));
}

QString AlarmsWindow::tableText() const
{
    // The heading row goes first, then every stored row, in the order they were added.
    return tabSeparated(QList<QStringList>{alarmTableHeading()} + m_rows);
}
