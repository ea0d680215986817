// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/barthermometer.h"

#include "core/palette.h"

#include "core/formats.h"
#include "widgets/changed.h"
#include "widgets/bevel.h"
#include "widgets/fonts.h"
#include "widgets/instrumentmath.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

BarThermometer::BarThermometer(QWidget *parent)
    : ScaleInstrument({-10, 45, 3, 3, QStringLiteral("°C"), 25}, parent)
{
    setFont(arialFont(11, true));
}

void BarThermometer::setBarColor(const QColor &c)
{
    assignAndUpdate(this, m_barColor, c);
}

QSize BarThermometer::sizeHint() const
{
    const QFontMetrics captionMetrics(font());
    const QFontMetrics labels(arialFont(11));
    const QFontMetrics valueMetrics(systemFont(11, false));
    // The scale column is 30 pixels plus the width of the scale minimum's label in the ##0
    // picture.
    const int scaleWidth = 30 + labels.horizontalAdvance(formatPicture(scaleMin(), u"##0"));
    // Takes the widest of the caption, the scale column and the value with its unit, then adds 8
    // pixels.
    const int w = std::max({captionMetrics.horizontalAdvance(caption()), scaleWidth,
                        valueMetrics.horizontalAdvance(valueText() + QLatin1Char(' ') + unit())})
                  + 8;
    // The bar is at least 100 pixels high.
    return {w, captionMetrics.height() + valueMetrics.height() + 100 + 14};
}

void BarThermometer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette::buttonFace());
    // Draws a raised outer bevel, then a lowered one inset by a further pixel. r ends as the area
    // inside both.
    QRect r = drawBevel(p, rect(), 1, true);
    r = drawBevel(p, r.adjusted(1, 1, -1, -1), 1, false);

    const QFontMetrics capMetrics(font());
    const QFont valueFont = systemFont(11, false);
    const QFontMetrics valMetrics(valueFont);
    const QRect captionRect(r.left(), r.top(), r.width(), capMetrics.height());
    const QRect valueRect(r.left(), r.bottom() - valMetrics.height(), r.width(), valMetrics.height());

    p.setFont(font());
    p.setPen(Qt::black);
    p.drawText(captionRect, Qt::AlignCenter, caption());
    p.setFont(valueFont);
    p.setPen(Qt::blue);
    p.drawText(valueRect, Qt::AlignCenter, valueText() + QLatin1Char(' ') + unit());

    // Tube in a lowered bevel, scale labels to its right.
    const int tubeTop = captionRect.bottom() + 5;
    // The tube fills the height between the caption and the value text, 5 pixels from each.
    const int tubeBottom = valueRect.top() - 5;
    const QRect tube(r.left() + 10, tubeTop, 12, tubeBottom - tubeTop);
    const QRect inside = drawBevel(p, tube, 1, false);
    p.fillRect(inside, palette::buttonFace());
    // A NaN value draws an empty tube instead of being passed to barHeight.
    const int h = std::isnan(value()) ? 0 : instrument::barHeight(value(), scaleMin(), scaleMax(), inside.height());
    // Fills upward from the inclusive bottom row: rows bottom - h + 1 through bottom are exactly h
    // rows.
    if (h > 0)
        p.fillRect(QRect(inside.left(), inside.bottom() - h + 1, inside.width(), h), m_barColor);

    p.setFont(arialFont(11));
    p.setPen(palette().color(QPalette::WindowText));
    // For example, 3 steps of 3 sub-steps give 9 intervals and 10 tick lines, with majors at t =
    // 0, 3, 6 and 9. Sub-steps of 0 or 1 make every tick major.
    const int ticks = steps() * qMax(1, subSteps());
    for (int t = 0; t <= ticks; ++t) {
        const double v = instrument::tickValue(t, ticks, scaleMin(), scaleMax());
        // Positions are measured against inside.height() - 1, the offset of the top row from the
        // bottom row, so ticks stay within the inside rows.
        const int y = inside.bottom() - instrument::barHeight(v, scaleMin(), scaleMax(), inside.height() - 1);
        const bool major = subSteps() <= 1 || t % subSteps() == 0;
        // Major ticks span 5 pixels and minor ones 3, starting 2 pixels right of the tube.
        p.drawLine(tube.right() + 2, y, tube.right() + (major ? 6 : 4), y);
        if (major)
            p.drawText(QRect(tube.right() + 8, y - 7, r.right() - tube.right() - 8, 14), Qt::AlignLeft | Qt::AlignVCenter,
                       formatPicture(v, u"##0"));
    }
}
