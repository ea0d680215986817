// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/compactcheckstyle.h"
#include "widgets/sharedstyle.h"


// The check box indicator is 13 pixels each way, with 3 pixels before its label. Every other
// metric comes from the style being proxied.
int CompactCheckStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return 13;
    case PM_CheckBoxLabelSpacing:
        return 3;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

// Callers get their style from here, through sharedProxyStyle, rather than building their own.
QStyle *compactCheckStyle()
{
    return sharedProxyStyle<CompactCheckStyle>();
}
