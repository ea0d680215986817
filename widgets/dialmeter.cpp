// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/dialmeter.h"

#include "core/palette.h"

#include "core/formats.h"
#include "widgets/bevel.h"
#include "widgets/fonts.h"
#include "widgets/instrumentmath.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

DialMeter::DialMeter(QWidget *parent)
    : ScaleInstrument({50, 100, 5, 2, QStringLiteral("%"), 50}, parent)
{
    setFont(arialFont(13, true));
}

// The dial needs at least 120 pixels across, or the caption's width plus 12. Its height is 100 for
// the dial plus one caption line. Example: a caption 130 pixels wide gives 142.
QSize DialMeter::sizeHint() const
{
    const QFontMetrics fm(font());
    return {qMax(120, fm.horizontalAdvance(caption()) + 12), 100 + fm.height()};
}

// Degrees run counterclockwise from the positive x axis. Y is subtracted because widget y grows
// downwards. Example: 90 degrees at radius 40 gives the point 40 pixels straight above c.
static QPointF polar(const QPointF &c, double radius, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    return {c.x() + radius * std::cos(a), c.y() - radius * std::sin(a)};
}

// Where the parts of the dial lie for the current size and fonts.
struct DialMeter::Layout {
    QRect inner;
    QRect caption;
    QRect face;
    double pivotY;
    double radius;
    QPointF centre;
    int valueHeight;
};

DialMeter::Layout DialMeter::layout() const
{
    Layout l;
    l.inner = rect().adjusted(3, 3, -3, -3); // inside the two bevels and the gap between them
    const QFontMetrics capMetrics(font());
    l.caption = QRect(l.inner.left(), l.inner.bottom() - capMetrics.height(), l.inner.width(), capMetrics.height());
    // The face sits 2 pixels inside inner and stops 3 pixels above the caption strip.
    l.face = QRect(l.inner.left() + 2, l.inner.top() + 2, l.inner.width() - 4, l.caption.top() - l.inner.top() - 3);
    // The pivot sits low in the face with the value text under it; the arc spans 30..150 degrees.
    l.valueHeight = QFontMetrics(arialFont(11, true)).height();
    l.pivotY = l.face.bottom() - l.valueHeight - 2;
    // Room outside the arc for the ticks and the figures.
    l.radius = qMin(l.face.width() / 2.0 - 24, (l.pivotY - l.face.top() - 18) / 1.0);
    l.centre = QPointF(l.face.center().x() + 0.5, l.pivotY);
    return l;
}

void DialMeter::drawFace(QPainter &p, const Layout &l) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(128, 128, 128));
    QRect r = drawBevel(p, rect(), 1, true);
    drawBevel(p, r.adjusted(1, 1, -1, -1), 1, false);
    p.fillRect(l.face, QColor(236, 236, 236));

    // The clip keeps the arcs, ticks and figures off the bevels and caption strip. Restoring it
    // lets the caption draw below.
    p.save();
    p.setClipRect(l.face);
    const QColor thirds[3] = {QColor(255, 0, 0), palette::teal(), palette::lime()};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(thirds[i], 4, Qt::SolidLine, Qt::FlatCap));
        // The coloured bands lie 3 pixels inside the black arc.
        const QRectF arc(l.centre.x() - l.radius + 3, l.centre.y() - l.radius + 3, 2 * l.radius - 6,
                         2 * l.radius - 6);
        // Qt arc angles are in sixteenths of a degree. Band i covers 110−40i to 150−40i, so the
        // three together fill 30 to 150: red at the upper left, lime at the right.
        p.drawArc(arc, int((110 - 40 * i) * 16), 40 * 16);
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawArc(QRectF(l.centre.x() - l.radius, l.centre.y() - l.radius, 2 * l.radius, 2 * l.radius), 30 * 16,
              120 * 16);

    // The figures stand outside the ticks, where neighbours near the top of a
    // small dial have room.
    p.setFont(arialFont(11));
    // t runs to ticks inclusive, so there are ticks+1 marks. Example: 5 steps of 2 sub-steps give
    // 11 marks, of which 6 are major.
    const int ticks = steps() * subSteps();
    for (int t = 0; t <= ticks; ++t) {
        const double v = instrument::tickValue(t, ticks, scaleMin(), scaleMax());
        const double a = instrument::dialAngle(v, scaleMin(), scaleMax());
        // With no sub-steps, every tick is major.
        const bool major = subSteps() <= 0 || t % subSteps() == 0;
        p.drawLine(polar(l.centre, l.radius, a), polar(l.centre, l.radius + (major ? 5 : 3), a));
        if (major) {
            const QPointF at = polar(l.centre, l.radius + 13, a);
            // Each figure is centred in a 24 × 14 box, 13 pixels out, beyond the longest tick of
            // 5.
            p.drawText(QRectF(at.x() - 12, at.y() - 7, 24, 14), Qt::AlignCenter, formatPicture(v, u"##0"));
        }
    }
    p.restore();

    p.fillRect(l.caption, QColor(128, 128, 128));
    p.setFont(fittedFont(font(), caption(), l.caption.width() - 4));
    p.setPen(Qt::white);
    p.drawText(l.caption, Qt::AlignCenter, caption());
}

// The cached face was drawn for the old size, so it is dropped.
void DialMeter::resizeEvent(QResizeEvent *e)
{
    m_face = QPixmap();
    ScaleInstrument::resizeEvent(e);
}

void DialMeter::changeEvent(QEvent *e)
{
    // Fonts and palette go into the face, so a change to either drops it too.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange)
        m_face = QPixmap();
    ScaleInstrument::changeEvent(e);
}

void DialMeter::paintEvent(QPaintEvent *)
{
    const Layout l = layout();
    QPainter p(this);
    // Only the needle, pivot and value are drawn on each paint; the rest comes from the cached
    // face.
    p.drawPixmap(0, 0, cachedFace(m_face, *this, true, [this, &l](QPainter &face) { drawFace(face, l); }));
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(l.face);
    const double a = instrument::dialAngle(value(), scaleMin(), scaleMax());
    // A 3-pixel darker line under a 1.5-pixel lime one gives the needle a dark edge. Stopping 2
    // pixels short keeps its tip inside the arc.
    p.setPen(QPen(palette::lime().darker(150), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(l.centre, polar(l.centre, l.radius - 2, a));
    p.setPen(QPen(palette::lime(), 1.5));
    p.drawLine(l.centre, polar(l.centre, l.radius - 2, a));
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawEllipse(l.centre, 3, 3);

    // Value with its unit in small black bold type.
    p.setFont(arialFont(11, true));
    // The value line starts 3 pixels below the pivot, in the space that layout set aside under it.
    p.drawText(QRectF(l.face.left(), l.pivotY + 3, l.face.width(), l.valueHeight), Qt::AlignCenter,
               valueText() + QLatin1Char(' ') + unit());
}
