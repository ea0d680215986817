// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line edits whose text changes every second (the logger's clock): their
// frame and background are drawn once per size, state and palette and kept
// as a picture, instead of stroking the rounded frame at every repaint.

#include <QHash>
#include <QPixmap>
#include <QProxyStyle>

#include <tuple>

class PanelCacheStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    // What the picture depends on. Kept here rather than under a text key in
    // the application's pixmap cache: formatting that key cost more than
    // drawing the picture does.
    struct Key {
        int width = 0;
        int height = 0;
        uint state = 0;
        qint64 palette = 0;
        int lineWidth = 0;
        uint features = 0;
        qreal ratio = 1;
        auto fields() const { return std::tie(width, height, state, palette, lineWidth, features, ratio); }
        bool operator==(const Key &o) const { return fields() == o.fields(); }
        friend size_t qHash(const Key &k, size_t seed = 0)
        {
            return std::apply([seed](const auto &...f) { return qHashMulti(seed, f...); }, k.fields());
        }
    };
    mutable QHash<Key, QPixmap> m_panels;
};

// One style object for every line edit that wants it; the application owns it.
QStyle *panelCacheStyle();
