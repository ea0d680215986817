// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/bevel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

QRect drawBevel(QPainter &p, const QRect &rect, int width, bool raised)
{
    const QColor light = raised ? QColor(255, 255, 255) : QColor(64, 64, 64);
    // A lowered bevel swaps the light and dark edges.
    const QColor dark = raised ? QColor(64, 64, 64) : QColor(255, 255, 255);
    QRect r = rect;
    // Aliased and unscaled, a line one pixel wide is a rectangle one pixel
    // wide: filled, the same pixels for a fraction of the cost (the readouts
    // and the charts draw bevels often).
    const bool plain = !p.testRenderHint(QPainter::Antialiasing) && p.transform().type() <= QTransform::TxTranslate;
    const auto line = [&p, plain](int x1, int y1, int x2, int y2) {
        if (plain)
            p.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), p.pen().color());
        else
            p.drawLine(x1, y1, x2, y2);
    };
    for (int i = 0; i < width; ++i) {
        p.setPen(light);
        line(r.left(), r.top(), r.right(), r.top());
        line(r.left(), r.top(), r.left(), r.bottom());
        p.setPen(dark);
        line(r.left(), r.bottom(), r.right(), r.bottom());
        line(r.right(), r.top(), r.right(), r.bottom());
        // Each pass draws a one-pixel ring and moves inward. After width passes, the inner
        // rectangle is returned; a width of 0 returns the input unchanged.
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

const QPixmap &cachedFace(QPixmap &face, const QWidget &widget, bool transparent,
                          const std::function<void(QPainter &)> &draw)
{
    const qreal ratio = widget.devicePixelRatioF();
    // The face is redrawn only when the pixmap is null or its device-pixel size no longer matches
    // the widget. A caller must null the pixmap to force a redraw of changed contents.
    if (face.isNull() || face.size() != widget.size() * ratio) {
        face = QPixmap(widget.size() * ratio);
        face.setDevicePixelRatio(ratio);
        // Without this fill the new pixmap's contents are undefined, so the draw callback for an
        // opaque face must cover every pixel.
        if (transparent)
            face.fill(Qt::transparent);
        QPainter p(&face);
        draw(p);
    }
    return face;
}

void fillVertical(QPainter &p, const QRect &rect, const QColor &from, const QColor &to)
{
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(rect, g);
}

void drawFocusMark(QPainter &p, const QRect &rect)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    // Right and bottom move in by 2 because a QRect outlined with a one-pixel pen reaches one
    // pixel past its right and bottom edges.
    const QRect r = rect.adjusted(1, 1, -2, -2);
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(r);
    // Dotted black over solid white lets the gaps between dots show white, so the mark shows on
    // both light and dark faces.
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(r);
    p.restore();
}
