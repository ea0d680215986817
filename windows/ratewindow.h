// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rate window: choosing an item sends the rate command at once.

#include <QDialog>

class LoggerSession;
class QLabel;
class QPushButton;
class RadioGroup;

class RateWindow : public QDialog {
    Q_OBJECT
public:
    explicit RateWindow(LoggerSession &session, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLabel *promptLabel;
    RadioGroup *rateGroup;
    QPushButton *okButton;

    void onRateChosen();

    LoggerSession &m_session;
};
