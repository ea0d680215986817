// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/clockdisplay.h"

#include "core/palette.h"

#include "core/formats.h"
#include "widgets/bevel.h"
#include "widgets/fonts.h"
#include "widgets/instrumentmath.h"

#include <QDateTime>
#include <QPainter>

ClockDisplay::ClockDisplay(Mode mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setFont(systemFont(16, true));
    // Just after each second (the date: each minute) of the PC clock;
    // painted only when the text changed.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ClockDisplay::tick);
    tick();
}

void ClockDisplay::tick()
{
    if (text() != m_shown)
        update();
    // The date changes at midnight, a minute's start in every zone in use:
    // looked at once a minute, it does not wake the program every second.
    const int period = m_mode == Date ? 60 * 1000 : 1000;
    m_timer.start(period - int(QDateTime::currentMSecsSinceEpoch() % period) + 5);
}

QString ClockDisplay::text() const
{
    const QDateTime now = m_clock.at(QDateTime::currentMSecsSinceEpoch());
    return m_mode == Date ? formatDate(now.date()) : formatTime(now.time());
}

void ClockDisplay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    drawBevel(p, rect(), 1, false);
    p.setFont(font());
    p.setPen(palette::lime());
    m_shown = text();
    p.drawText(rect(), Qt::AlignCenter, m_shown);
}
