// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/lamp.h"

#include "core/palette.h"

#include "widgets/bevel.h"

#include <QPainter>

Lamp::Lamp(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Lamp::setLit(bool lit)
{
    if (lit == m_lit)
        return;
    m_lit = lit;
    // Asked at once, not from a queued check: a queued call costs the event
    // loop a wake-up of its own on every change, twice a frame.
    if (m_lit != m_painted)
        update();
}

void Lamp::paintIfChanged()
{
    if (m_lit != m_painted)
        repaint();
}

void Lamp::paintEvent(QPaintEvent *)
{
    const QPixmap &look = cachedFace(m_look[m_lit ? 1 : 0], *this, true, [this](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF body(0.5, (height() - 20) / 2.0 + 0.5, 13, 20);
        p.setPen(QPen(QColor(64, 64, 64), 1));
        p.setBrush(m_lit ? palette::lime() : palette::buttonFace());
        p.drawRoundedRect(body, 3, 3);
        if (m_lit) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(220, 255, 220));
            p.drawEllipse(QRectF(body.left() + 3, body.top() + 3, 4, 6));
        }
    });
    QPainter(this).drawPixmap(0, 0, look);
    m_painted = m_lit;
}
