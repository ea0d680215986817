// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/panelcachestyle.h"
#include "widgets/sharedstyle.h"

#include <QPainter>
#include <QStyleOptionFrame>

void PanelCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    // Other elements, options that are not frames and empty rects are drawn by the base style as
    // usual.
    if (element != PE_PanelLineEdit || !frame || option->rect.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    // The device pixel ratio is part of the key, so a panel drawn for one screen's scale is never
    // shown on another.
    const Key key{option->rect.width(), option->rect.height(), uint(option->state), option->palette.cacheKey(),
                  frame->lineWidth,     uint(frame->features),  ratio};
    auto it = m_panels.constFind(key);
    if (it == m_panels.cend()) {
        // Palettes come and go (a colour setting, a state): a bound keeps
        // the pictures of the ones left behind from piling up.
        if (m_panels.size() >= 64)
            m_panels.clear();
        // Sized in device pixels: a 100 by 20 rect at ratio 1.5 gives a 150 by 30 pixmap.
        QPixmap panel((QSizeF(option->rect.size()) * ratio).toSize());
        panel.setDevicePixelRatio(ratio);
        panel.fill(Qt::transparent);
        QStyleOptionFrame atOrigin(*frame);
        // Drawn at the origin so the same picture fits any position; it is placed at the rect's
        // top left below.
        atOrigin.rect.moveTo(0, 0);
        QPainter p(&panel);
        QProxyStyle::drawPrimitive(element, &atOrigin, &p, widget);
        p.end();
        it = m_panels.insert(key, panel);
    }
    const QPixmap &panel = *it;
    painter->drawPixmap(option->rect.topLeft(), panel);
}

QStyle *panelCacheStyle()
{
    // Every caller gets the same object, so all such line edits share one cache.
    return sharedProxyStyle<PanelCacheStyle>();
}
