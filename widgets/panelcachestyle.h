// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line edits whose text changes every second (the logger's clock): their
// frame and background are drawn once per size, state and palette and kept
// as a picture, instead of stroking the rounded frame at every repaint.

#include <QProxyStyle>

class PanelCacheStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

// One style object for every line edit that wants it; the application owns it.
QStyle *panelCacheStyle();
