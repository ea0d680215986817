// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/compactstyle.h"
#include "widgets/sharedstyle.h"


// These are the CompactCheckStyle values plus a 2-pixel heading margin. Every other metric comes
// from the proxied style.
int CompactStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return 13;
    case PM_CheckBoxLabelSpacing:
        return 3;
    case PM_HeaderMargin:
        return 2;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

// Callers get their style from here, through sharedProxyStyle, rather than building their own.
QStyle *compactStyle()
{
    return sharedProxyStyle<CompactStyle>();
}
