// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/valueindicator.h"

#include "widgets/changed.h"

#include "core/formats.h"
#include "widgets/announce.h"
#include "widgets/bevel.h"
#include "widgets/fonts.h"
#include "widgets/instrumentmath.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

ValueIndicator::ValueIndicator(QWidget *parent)
    : QWidget(parent)
    , m_valueFont(systemFont(13, false))
    , m_valueText(m_valueFont)
{
    // The widget's own font is used for the caption and unit. The number has its separate
    // m_valueFont.
    setFont(arialFont(11, true));
    // Paints every pixel: nothing behind it needs repainting when it changes.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ValueIndicator::setCaption(const QString &c)
{
    if (assignAndUpdate(this, m_caption, c))
        invalidateFace();
}

void ValueIndicator::setValue(double v)
{
    // Exact comparison: a NaN never equals the stored value, so setting NaN repaints and announces
    // each time.
    if (v == m_value)
        return;
    m_value = v;
    repaintValue();
    announceValue(this, v);
}

// With an overlay, the box is mapped into the overlay's coordinates. A box at (5,20) in a readout
// at (100,40), under an overlay at (90,30), becomes (15,30).
void ValueIndicator::repaintValue()
{
    // Only the number changes: the rest is the cached face.
    if (m_valueOverlay)
        m_valueOverlay->update(valueBox().translated(pos() - m_valueOverlay->pos()));
    else
        update(valueBox());
}

void ValueIndicator::setUnit(const QString &u)
{
    if (assignAndUpdate(this, m_unit, u))
        invalidateFace();
}

void ValueIndicator::setPattern(const QString &p)
{
    // The pattern, value font and value colour affect only the number, so the cached face stays
    // valid.
    if (assignAndUpdate(this, m_pattern, p))
        repaintValue();
}

void ValueIndicator::setValueFont(const QFont &f)
{
    if (assignAndUpdate(this, m_valueFont, f)) {
        m_valueText.setFont(f);
        repaintValue();
    }
}

void ValueIndicator::setValueColor(const QColor &c)
{
    if (assignAndUpdate(this, m_valueColor, c))
        repaintValue();
}

QString ValueIndicator::valueText() const
{
    return formatPicture(m_value, m_pattern);
}

QSize ValueIndicator::sizeHint() const
{
    const QFontMetrics cap(font()), val(m_valueFont);
    // Wide enough for either the caption, or four eights in the value font plus the unit and 8,
    // whichever is larger, then 10 more.
    const int w = qMax(cap.horizontalAdvance(m_caption), val.horizontalAdvance(QStringLiteral("8888"))
                                                             + cap.horizontalAdvance(m_unit) + 8)
                  + 10;
    return {w, cap.height() + val.height() + 8};
}

// Measured lazily and kept until invalidateFace() clears it; a null rectangle marks it as stale.
QRect ValueIndicator::valueBox() const
{
    if (m_valueBox.isNull())
        m_valueBox = measureValueBox();
    return m_valueBox;
}

QRect ValueIndicator::measureValueBox() const
{
    const QRect r = rect().adjusted(3, 3, -3, -3); // inside the two bevels
    const QFontMetrics cap(font());
    // With a 14-pixel caption font and r.top() at 3, the caption ends at row 16 and the box starts
    // at 17.
    const int captionBottom = r.top() + cap.height() - 1;
    const int unitWidth = cap.horizontalAdvance(m_unit) + 3;
    // Leaves room on the right for the unit text, which drawFace puts 2 pixels to the right of the
    // box.
    return QRect(r.left() + 2, captionBottom + 1, r.width() - unitWidth - 4, r.bottom() - captionBottom - 2);
}

void ValueIndicator::invalidateFace()
{
    m_face = QPixmap();
    m_valueBox = QRect();
    // Size, caption, unit or font changed. A ReadoutValues overlay listening to this signal refits
    // its shape to the new box.
    emit valueAreaChanged();
}

void ValueIndicator::resizeEvent(QResizeEvent *e)
{
    invalidateFace();
    QWidget::resizeEvent(e);
}

void ValueIndicator::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange)
        invalidateFace();
    QWidget::changeEvent(e);
}

void ValueIndicator::drawFace(QPainter &p) const
{
    p.fillRect(rect(), QColor(128, 128, 128));
    QRect r = drawBevel(p, rect(), 1, true);
    r = drawBevel(p, r.adjusted(1, 1, -1, -1), 1, false);

    const QFontMetrics cap(font());
    p.setFont(font());
    p.setPen(Qt::white);
    p.drawText(QRect(r.left(), r.top(), r.width(), cap.height()), Qt::AlignCenter, m_caption);

    const QRect box = valueBox();
    p.fillRect(box, Qt::black);
    p.setPen(Qt::black);
    p.drawText(QRect(box.right() + 2, box.top(), cap.horizontalAdvance(m_unit) + 3, box.height()),
               Qt::AlignLeft | Qt::AlignVCenter, m_unit);
}

void ValueIndicator::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    // A new value repaints only its box, which is plain black on the face.
    if (valueBox().contains(e->rect()) && !m_face.isNull()) {
        paintValue(p);
        return;
    }
    // cachedFace is given m_face and drawFace(), which draws the bevels, caption, black box and
    // unit.
    p.drawPixmap(0, 0, cachedFace(m_face, *this, false, [this](QPainter &face) { drawFace(face); }));
    paintValue(p);
}

void ValueIndicator::paintValue(QPainter &p, QPoint origin) const
{
    // origin shifts the box into another painter's coordinates, which is how ReadoutValues paints
    // the number inside its own widget.
    const QRect box = valueBox().translated(origin);
    p.setPen(m_valueColor);
    // The second rectangle ends 2 pixels before the box's right edge, so the right-aligned text
    // keeps clear of that edge.
    m_valueText.fillAndDrawRightAligned(p, box, box.adjusted(0, 0, -2, 0), valueText(), Qt::black);
}
