// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/piegauge.h"

#include "widgets/changed.h"

#include "core/palette.h"

#include "widgets/instrumentmath.h"

#include <QPainter>

PieGauge::PieGauge(QWidget *parent)
    : QWidget(parent)
{
}

void PieGauge::setProgress(int p)
{
    assignAndUpdate(this, m_progress, p);
}

void PieGauge::setMaxValue(int m)
{
    assignAndUpdate(this, m_max, m);
}

// Counts 0, 1, … up to m_max − 1 and back to 0: with the default maximum of 50, progress 49 steps
// to 0. A maximum of 0 or less keeps the progress at 0.
void PieGauge::step()
{
    const int next = m_progress + 1;
    setProgress(next >= m_max ? 0 : next);
}

void PieGauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the 1-pixel black pen, centred on the edge, stays inside
    // the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(r);
    const double f = instrument::scaleFraction(m_progress, 0, m_max);
    if (f > 0) {
        p.setBrush(palette::orange());
        // Angles are in sixteenths of a degree. The sector starts at 12 o'clock (90°) and, being
        // negative, sweeps clockwise: a fraction of 0.25 gives −1440, a quarter turn.
        p.drawPie(r, 90 * 16, -int(f * 360 * 16));
    }
}
