// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock window: "PONER EN HORA" asks for the logger's clock to be set
// from the PC clock at the next receive event.

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

class ClockWindow : public QWidget {
    Q_OBJECT
public:
    explicit ClockWindow(QWidget *parent = nullptr);

signals:
    // "PONER EN HORA" was pressed; the window has closed.
    void clockSettingRequested();
    void activated();

protected:
    bool event(QEvent *e) override;
private:
    std::array<QLabel *, 3> noticeLines{};
    QPushButton *setClockButton;
    QPushButton *returnButton;
};
