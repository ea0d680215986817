// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Date or time of the PC clock, following it on its own.

#include "core/localclock.h"

#include <QTimer>
#include <QWidget>


class ClockDisplay : public QWidget {
    Q_OBJECT
public:
    enum Mode { Date, Time };
    ClockDisplay(Mode mode, QWidget *parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Mode m_mode;
    void tick();

    QTimer m_timer;
    QString m_shown; // the text painted last
    // Asked at every tick and paint: the zone once a minute, not a look at
    // the zone file each time.
    mutable LocalClock m_clock;
};
