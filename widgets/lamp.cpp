// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/lamp.h"

#include "core/palette.h"

#include "widgets/bevel.h"
#include "widgets/gradientbackground.h"

#include <QPainter>

#include <cmath>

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

void Lamp::setBackdrop(const GradientBackground *backdrop)
{
    m_backdrop = backdrop;
    setAttribute(Qt::WA_OpaquePaintEvent, backdrop != nullptr);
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
    m_painted = m_lit;
    QPainter p(this);
    if (!m_backdrop) {
        p.drawPixmap(0, 0, look);
        return;
    }
    // Siblings, or further apart: mapped through the window they share.
    const QPoint at = m_backdrop->mapFrom(window(), mapTo(window(), QPoint()));
    // The backdrop and the look over it, as they are composed on the window.
    const auto compose = [&](QPainter &on) {
        m_backdrop->drawArea(on, QRect(at, size()));
        on.drawPixmap(0, 0, look);
    };
    const QTransform &t = p.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != look.devicePixelRatio() || t.m22() != look.devicePixelRatio()
        || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())) {
        // Drawn at another scale than its looks, or between pixels (a
        // picture of the window): composed here.
        compose(p);
        return;
    }
    if (m_backdrop->generation() != m_backdropGeneration || at != m_backdropAt) {
        m_onBackdrop[0] = m_onBackdrop[1] = QPixmap();
        m_backdropGeneration = m_backdrop->generation();
        m_backdropAt = at;
    }
    p.drawPixmap(0, 0, cachedFace(m_onBackdrop[m_lit ? 1 : 0], *this, false, compose));
}
