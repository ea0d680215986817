// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Check boxes and grid headings as narrow as the classic desktop drew them:
// a 13-pixel box and 3 pixels before the caption; 2 pixels each side of a
// heading (Windows' own style takes 4, and "CH10" no longer fits its column).
// Captions and headings then fit the widths given them on every system.

#include <QProxyStyle>

class CompactStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};

// One style object for every widget that wants it; the application owns it.
QStyle *compactStyle();
