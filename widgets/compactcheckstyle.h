// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Check boxes as narrow as the classic desktop drew them: a 13-pixel box and
// 3 pixels before the caption, so that captions fit the widths given them.

#include <QProxyStyle>

class CompactCheckStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};

// One style object for every check box that wants it; the application owns it.
QStyle *compactCheckStyle();
