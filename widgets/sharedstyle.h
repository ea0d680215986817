// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One proxy style object of a kind for every widget that wants it, over the
// application's own style; the application owns it.

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

template <class ProxyStyle>
QStyle *sharedProxyStyle()
{
    static QStyle *style = [] {
        auto *s = new ProxyStyle(QStyleFactory::create(QApplication::style()->name()));
        s->setParent(qApp); // goes with the application
        return s;
    }();
    return style;
}
