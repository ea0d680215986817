// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/rememberedplace.h"

#include "core/usersettings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// Watches one window through its Show and Hide events. On Show it reads back the saved position,
// and on Hide it stores the current one. It returns false, so the window still gets every event.
class PlaceKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        const QString key = QStringLiteral("ventanas/") + window->objectName();
        if (event->type() == QEvent::Show) {
            // A null point, never stored or stored as exactly (0, 0), leaves the window where Qt
            // placed it. A point 20 pixels inside the top-left corner must also fall on an
            // existing screen.
            const QPoint at = rememberedValue(key).toPoint();
            // Only onto a screen that is still there.
            if (!at.isNull() && QGuiApplication::screenAt(at + QPoint(20, 20)))
                window->move(at);
        } else if (event->type() == QEvent::Hide) {
            remember(key, window->pos());
        }
        return false;
    }
};
} // namespace

void rememberPlace(QWidget *window)
{
    // The keeper is parented to the window, so it is deleted with it.
    window->installEventFilter(new PlaceKeeper(window));
}
