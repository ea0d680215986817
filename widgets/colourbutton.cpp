// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/colourbutton.h"

#include "widgets/changed.h"

#include "widgets/bevel.h"
#include "widgets/fonts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// The constructor's Tab-only focus is the same policy that setIndicator gives back when an
// indicator becomes a button again.
ColourButton::ColourButton(QWidget *parent)
    : QAbstractButton(parent)
{
    // Reached with Tab, never by a click: the pointer leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void ColourButton::setCaptionOff(const QString &text)
{
    assignAndUpdate(this, m_captionOff, text);
}

void ColourButton::setCaptionOn(const QString &text)
{
    assignAndUpdate(this, m_captionOn, text);
}

// Each caption goes through its own setter, off first, then on.
void ColourButton::setCaptions(const QString &off, const QString &on)
{
    setCaptionOff(off);
    setCaptionOn(on);
}

void ColourButton::setColorOff(const QColor &c)
{
    assignAndUpdate(this, m_colorOff, c);
}

void ColourButton::setColorOn(const QColor &c)
{
    assignAndUpdate(this, m_colorOn, c);
}

void ColourButton::setColors(const QColor &off, const QColor &on)
{
    setColorOff(off);
    setColorOn(on);
}

// An indicator lets the mouse pass through to whatever lies beneath it and takes no focus, so only
// setOn changes it. Turning it back into a button restores the Tab-only focus that the constructor
// sets. The early return skips the repaint when nothing changes.
void ColourButton::setIndicator(bool indicator)
{
    if (indicator == m_indicator)
        return;
    m_indicator = indicator;
    setAttribute(Qt::WA_TransparentForMouseEvents, indicator);
    setFocusPolicy(indicator ? Qt::NoFocus : Qt::TabFocus);
    update();
}

void ColourButton::setCentred(bool centred)
{
    assignAndUpdate(this, m_centred, centred);
}

void ColourButton::setFaceColors(const QColor &top, const QColor &bottom)
{
    assignAndUpdate(this, m_faceTop, top);
    assignAndUpdate(this, m_faceBottom, bottom);
}

// This only shows on an indicator: for a button, isOn reads isDown and never m_on.
void ColourButton::setOn(bool on)
{
    assignAndUpdate(this, m_on, on);
}

// The width of the longer caption is used, so the hint stays the same whatever the state. 16
// pixels across and 12 down leave room for the bevel. Example: captions 40 and 52 pixels wide with
// a font 14 pixels high give 68 × 26.
QSize ColourButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const int w = qMax(fm.horizontalAdvance(m_captionOff), fm.horizontalAdvance(m_captionOn));
    return {w + 16, fm.height() + 12};
}

// For a button, the caption and pen colour follow isDown through isOn, so the new state is painted
// once the base class has handled the press.
void ColourButton::mousePressEvent(QMouseEvent *e)
{
    QAbstractButton::mousePressEvent(e);
    update();
}

// Repaints after the release for the same reason as the press.
void ColourButton::mouseReleaseEvent(QMouseEvent *e)
{
    QAbstractButton::mouseReleaseEvent(e);
    update();
}

void ColourButton::keyPressEvent(QKeyEvent *e)
{
    // Space presses (QAbstractButton); Enter too, as on any button of ours.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        animateClick();
    else
        QAbstractButton::keyPressEvent(e);
}

void ColourButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool on = isOn();
    // An indicator never looks pressed, even though the mouse passes through it.
    const bool pressed = !m_indicator && isDown();
    fillVertical(p, rect(), m_faceTop, m_faceBottom);
    // The bevel's last argument flips while a button is held.
    const QRect inner = drawBevel(p, rect(), 4, !pressed);
    p.setPen(on ? m_colorOn : m_colorOff);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | (m_centred ? Qt::AlignHCenter : Qt::AlignLeft);
    // Captions may run up to the bevel's outer edge: the long ones need the
    // room. One that would pass it is narrowed to fit.
    const QRect textRect = m_centred ? rect() : QRect(2 + (pressed ? 1 : 0), inner.top() + (pressed ? 1 : 0),
                                                      width() - 2, inner.height());
    const QString caption = currentCaption();
    // The width the font must fit runs from the text's left edge to one pixel inside the bevel.
    // Example: a left edge of 2 and inner.right() of 95 leave 92 pixels. A centred caption gets
    // the inner width less 2.
    p.setFont(fittedFont(font(), caption, m_centred ? inner.width() - 2 : inner.right() - 1 - textRect.left()));
    p.drawText(textRect, flags, caption);
    // The focus mark sits inside the bevel, and only while the button has focus.
    if (hasFocus())
        drawFocusMark(p, inner);
}
