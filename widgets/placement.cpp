// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/placement.h"

#include <QAction>
#include <QEvent>

#include <QGuiApplication>
#include <QScreen>

// Sets the same text colour for labels, edit text and button text. An invalid background, the
// default QColor(), leaves the background roles and auto-fill as they were.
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
        // Without auto-fill the widget does not paint its Window role, so the background colour
        // would not show.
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
    // A window not yet on a screen falls back to the primary screen. With no screen at all, the
    // window stays where it is.
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame, title bar included, is centred on the available area, which excludes taskbars.
    // Then it is moved by its top-left corner, because move() on a top-level window places the
    // frame.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void closeOnEscape(QWidget *window)
{
    auto *escape = new QAction(window);
    escape->setObjectName(QStringLiteral("closeOnEscape"));
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    // WindowShortcut makes Escape act wherever the focus is inside this window.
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

namespace {
class GrowthFollower : public QObject {
public:
    // Remembers the widget's geometry and its parent's size at construction as the reference. It
    // is a child of the widget, so it goes when the widget does. The widget must already have a
    // parent.
    GrowthFollower(QWidget *w, Qt::Orientations grow, Qt::Orientations shift)
        : QObject(w),
          m_widget(w),
          m_placed(w->geometry()),
          m_window(w->parentWidget()->size()),
          m_grow(grow),
          m_shift(shift)
    {
        w->parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Resize && watched == m_widget->parentWidget())
            follow();
        // Returns false so the resize still reaches the parent as usual.
        return false;
    }

private:
    void follow()
    {
        const QSize now = m_widget->parentWidget()->size();
        // Only growth counts. A window placed at 400 wide and now 450 gives dx 50; now 380 gives
        // 0, and the widget goes back to its placed geometry.
        const int dx = qMax(0, now.width() - m_window.width());
        const int dy = qMax(0, now.height() - m_window.height());
        // Always starts from the placed rectangle, never the current one, so successive resizes do
        // not add up.
        QRect r = m_placed;
        if (m_grow & Qt::Horizontal)
            r.setWidth(r.width() + dx);
        if (m_grow & Qt::Vertical)
            r.setHeight(r.height() + dy);
        if (m_shift & Qt::Horizontal)
            r.translate(dx, 0);
        if (m_shift & Qt::Vertical)
            r.translate(0, dy);
        m_widget->setGeometry(r);
    }

    QWidget *m_widget;
    QRect m_placed;
    QSize m_window;
    Qt::Orientations m_grow;
    Qt::Orientations m_shift;
};
} // namespace

void followWindowGrowth(QWidget *w, Qt::Orientations grow, Qt::Orientations shift)
{
    new GrowthFollower(w, grow, shift);
}
