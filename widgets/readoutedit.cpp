// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/readoutedit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
// The margins a line edit keeps around its text inside its contents.
constexpr int kHorizontalMargin = 2;
} // namespace

// The glyph drawer takes the edit's font here, and again at each font change in changeEvent.
ReadoutEdit::ReadoutEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
    , m_number(font())
{
}

void ReadoutEdit::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange)
        m_number.setFont(font());
    QLineEdit::changeEvent(e);
}

// A stored comparison result holds only while every one of these fields is unchanged.
bool ReadoutEdit::Look::operator==(const Look &o) const
{
    return size == o.size && font == o.font && text == o.text && base == o.base && palette == o.palette
           && ratio == o.ratio && style == o.style && margins == o.margins && alignment == o.alignment
           && length == o.length && frame == o.frame && readOnly == o.readOnly && enabled == o.enabled;
}

ReadoutEdit::Look ReadoutEdit::look() const
{
    Look l;
    l.size = size();
    l.font = font();
    l.text = palette().text().color().rgba();
    l.base = palette().base().color().rgba();
    // The palette's cache key is compared as well as the two colours, so any palette change
    // invalidates the comparison.
    l.palette = palette().cacheKey();
    l.ratio = devicePixelRatioF();
    l.style = style();
    l.margins = textMargins();
    l.alignment = int(alignment());
    // Only the length of the text is part of the look, not the text itself. A readout whose digits
    // change every second keeps its comparison as long as its width in characters stays the same.
    l.length = text().size();
    l.frame = hasFrame();
    l.readOnly = isReadOnly();
    l.enabled = isEnabled();
    return l;
}

bool ReadoutEdit::plainText() const
{
    return !hasFocus() && !hasSelectedText() && !text().isEmpty() && echoMode() == QLineEdit::Normal
           && inputMask().isEmpty() && layoutDirection() == Qt::LeftToRight && !text().isRightToLeft()
           && alignment() == (Qt::AlignLeft | Qt::AlignVCenter) && styleSheet().isEmpty();
}

void ReadoutEdit::paintEvent(QPaintEvent *e)
{
    // Reset at each paint, so paintedFromPictures() describes only the latest one.
    m_paintedFromPictures = false;
    // Pictures is set only while compareTheTwoWays renders into an image. It records whether that
    // way could draw the text at all, and never falls back to the line edit's paint.
    if (m_way == Way::Pictures) {
        m_paintedFromPictures = paintFromPictures(m_placement);
        return;
    }
    if (m_way == Way::Chosen && plainText()) {
        const Look now = look();
        if (now == m_compared) {
            // The look was already compared. Glyph pictures are used only if both ways matched and
            // the glyphs can be placed for this text; otherwise the line edit's own paint follows.
            if (m_same && paintFromPictures(m_placement)) {
                m_paintedFromPictures = true;
                return;
            }
        } else if (!m_comparisonQueued) {
            // Compared once the paint is over: a widget cannot be drawn
            // into a picture while it paints.
            m_comparisonQueued = true;
            QMetaObject::invokeMethod(this, &ReadoutEdit::compareTheTwoWays, Qt::QueuedConnection);
        }
    }
    QLineEdit::paintEvent(e);
}

ReadoutEdit::Placement ReadoutEdit::placement() const
{
    // Inside the contents less the text margins and a line edit's own
    // margin, vertically centred on the font's height (no number's glyphs
    // reach beyond it), the baseline the font's ascent below that.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    Placement where;
    where.contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    const QRect &r = where.contents;
    const QFontMetrics fm(font());
    // Rounded up: contents 20 high and a font 15 high give top = y + 3.
    const int top = r.y() + (r.height() - fm.height() + 1) / 2;
    where.line = QRect(r.x() + kHorizontalMargin, top, r.right() + 1 - (r.x() + kHorizontalMargin), fm.height());
    where.baseline = QFontMetricsF(font()).ascent();
    return where;
}

bool ReadoutEdit::paintFromPictures(const Placement &where)
{
    QPainter p(this);
    p.setPen(palette().text().color());
    const QColor base = palette().base().color();
    NumberText::Placed placed;
    // Fails before anything is drawn, so the caller's fallback paints on a clean surface.
    if (!m_number.place(p, where.line, where.baseline, text(), base, placed))
        return false;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // The panel, with its frame and base, comes first, then the glyphs clipped to the contents.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    p.setClipRect(where.contents);
    m_number.draw(p, where.line, base, placed);
    return true;
}

void ReadoutEdit::compareTheTwoWays()
{
    m_comparisonQueued = false;
    // The edit may have gained focus or a selection since the paint that queued this.
    if (!plainText())
        return;
    const Look now = look();
    // Images in device pixels: a 100×20 widget at ratio 1.5 gives 150×30.
    const QSize pixels = size() * now.ratio;
    QImage lineEdit(pixels, QImage::Format_ARGB32_Premultiplied);
    QImage pictures(pixels, QImage::Format_ARGB32_Premultiplied);
    for (QImage *image : {&lineEdit, &pictures}) {
        image->setDevicePixelRatio(now.ratio);
        image->fill(Qt::transparent);
    }
    m_placement = placement();
    // m_way picks the branch of paintEvent that each render() goes through, so both images come
    // from the same paint code.
    m_way = Way::LineEdit;
    render(&lineEdit);
    m_way = Way::Pictures;
    render(&pictures);
    // Read before m_way is reset. If the glyphs could not be placed, the images are not taken as
    // equal even if they happen to match.
    const bool drawn = m_paintedFromPictures;
    m_way = Way::Chosen;
    m_compared = now;
    m_same = drawn && lineEdit == pictures;
    // Repaints so that the chosen way shows at once.
    update();
}
