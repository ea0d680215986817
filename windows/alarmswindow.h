// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Alarmas": every change of the channels' alarms since the program
// started, newest last, and which are in alarm now; copied as text for a
// spreadsheet; "Reconocer" acknowledges the alarms there are.

#include "data/alarms.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

class AlarmsWindow : public QDialog {
    Q_OBJECT
public:
    explicit AlarmsWindow(QWidget *parent = nullptr);

    void showHistory(const QList<AlarmChange> &changes, const ChannelSettings &channels);
    void addChange(const AlarmChange &change, const ChannelSettings &channels);
    void showStates(const std::array<AlarmState, kChannelCount> &states);
    // The table as tab-separated text, with its heading.
    QString tableText() const;

signals:
    void acknowledgeRequested();

private:
    QLabel *m_now;
    QPushButton *m_acknowledge;
    QTableWidget *m_table;
    QList<QStringList> m_rows;
};
