// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/placement.h"

#include <QAction>

#include <QAction>

#include <QGuiApplication>
#include <QScreen>

void colourWidget(QWidget *w, const QColor &text, const QColor &background)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    if (background.isValid()) {
        p.setColor(QPalette::Window, background);
        p.setColor(QPalette::Base, background);
        p.setColor(QPalette::Button, background);
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

QLabel *styledLabel(QWidget *parent, const QString &text, const QFont &font, const QColor &colour,
                    const QColor &background)
{
    auto *l = new QLabel(text, parent);
    l->setFont(font);
    colourWidget(l, colour, background);
    return l;
}

void centreOnDesktop(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void closeOnEscape(QWidget *window)
{
    auto *escape = new QAction(window);
    escape->setObjectName(QStringLiteral("closeOnEscape"));
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    window->addAction(escape);
    QObject::connect(escape, &QAction::triggered, window, &QWidget::close);
}

QAction *addWindowAction(QWidget *window, const QString &text, const char *name, const QKeySequence &key)
{
    auto *a = new QAction(text, window);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    window->addAction(a);
    return a;
}
