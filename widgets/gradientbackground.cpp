// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/gradientbackground.h"

#include "widgets/changed.h"

#include <QEvent>
#include <QLinearGradient>
#include <QImage>
#include <QPainter>

#include <algorithm>

GradientBackground::GradientBackground(const QColor &edge, const QColor &centre, QWidget *parent)
    : QWidget(parent)
    , m_edge(edge)
    , m_centre(centre)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    lower();
}

void GradientBackground::setEdgeColor(const QColor &c)
{
    if (assignAndUpdate(this, m_edge, c))
        ++m_generation;
}

void GradientBackground::setCentreColor(const QColor &c)
{
    if (assignAndUpdate(this, m_centre, c))
        ++m_generation;
}

void GradientBackground::resizeEvent(QResizeEvent *e)
{
    ++m_generation;
    QWidget::resizeEvent(e);
}

bool GradientBackground::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void GradientBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintGradient(p);
}

void GradientBackground::drawArea(QPainter &p, const QRect &area) const
{
    // Each row is one colour. The column is drawn as the window draws it, at
    // the painter's scale and not shifted (a gradient drawn through a
    // translation rounds some rows a shade apart), and each of its rows is
    // spread across the area.
    const qreal scale = p.deviceTransform().m22();
    QImage column(1, qCeil(height() * scale), QImage::Format_RGB32);
    column.setDevicePixelRatio(scale);
    column.fill(Qt::black);
    {
        QPainter c(&column);
        paintGradient(c);
    }
    const int first = qRound(area.top() * scale);
    QImage strip(qCeil(area.width() * scale), qCeil(area.height() * scale), QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y) {
        const int from = qBound(0, first + y, column.height() - 1);
        const QRgb colour = reinterpret_cast<const QRgb *>(column.constScanLine(from))[0];
        auto *line = reinterpret_cast<QRgb *>(strip.scanLine(y));
        std::fill(line, line + strip.width(), colour);
    }
    strip.setDevicePixelRatio(scale);
    p.drawImage(QPointF(0, 0), strip);
}

void GradientBackground::paintGradient(QPainter &p) const
{
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, m_edge);
    g.setColorAt(0.5, m_centre);
    g.setColorAt(1, m_edge);
    p.fillRect(rect(), g);
}
