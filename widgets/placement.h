// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names a control and puts it at its place; without a size it takes its own.

#include <QColor>
#include <QKeySequence>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

template <typename W>
W *place(W *w, const QString &name, int left, int top, int width = -1, int height = -1)
{
    w->setObjectName(name);
    if (width < 0) {
        w->adjustSize();
        w->move(left, top);
    } else {
        w->setGeometry(left, top, width, height);
    }
    return w;
}

template <typename W>
W *place(W *w, const char *name, int left, int top, int width = -1, int height = -1)
{
    return place(w, QLatin1String(name), left, top, width, height);
}

inline QLabel *placedLabel(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    return place(new QLabel(text, parent), name, left, top);
}

// Text colour, and background when one is given (filled, also behind edit text).
void colourWidget(QWidget *w, const QColor &text, const QColor &background = QColor());

// A label in the given font and colours, to be placed.
QLabel *styledLabel(QWidget *parent, const QString &text, const QFont &font, const QColor &colour,
                    const QColor &background = QColor());

// Keeps `w` at its place and size while its window is no larger than now;
// beyond that, `w` grows (and/or moves) by as much as the window grew, in the
// directions given. What stands below a growing control moves with it.
void followWindowGrowth(QWidget *w, Qt::Orientations grow, Qt::Orientations shift = {});

// Puts a top-level window in the middle of the desktop it is on.
void centreOnDesktop(QWidget *window);

// Escape closes `window`, whatever has the focus in it.
void closeOnEscape(QWidget *window);

class QAction;
// An action of `window`'s context menu, named, its key (if any) working
// wherever the focus is in the window.
QAction *addWindowAction(QWidget *window, const QString &text, const char *name, const QKeySequence &key = {});
