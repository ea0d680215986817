// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/clockwindow.h"

#include "widgets/fonts.h"
#include "widgets/placement.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

// Builds a fixed 536 by 103 window with red text on white: three notice lines and two buttons,
// placed at fixed pixel positions.
ClockWindow::ClockWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("clockWindow"));
    setWindowTitle(QStringLiteral("PUESTA EN HORA DEL LOGGER"));
    setFixedSize(536, 103);
    setFont(sansSerifFont(11, true));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    setPalette(p);
    setAutoFillBackground(true);

    noticeLines[0] = placedLabel(this, "noticeLine1",
                  QStringLiteral("LA PUESTA EN HORA DEL LOGGER IMPLICA LA TRANSFERENCIA DE DÍA Y HORA"), 27, 6);
    noticeLines[1] = placedLabel(this, "noticeLine2",
                  QStringLiteral("DE LA PC AL LOGGER. TAMBIEN PONE A CERO LA CANTIDAD DE MEMORIA UTILIZADA"), 15, 24);
    noticeLines[2] = placedLabel(this, "noticeLine3",
                  QStringLiteral("ASEGÚRESE DE DESCARGAR LOS DATOS ANTES DE PROCEDER CON ESTE PUNTO"), 24, 42);

    setClockButton = new QPushButton(QStringLiteral("PONER EN HORA"), this);
    setClockButton->setObjectName(QStringLiteral("setClockButton"));
    setClockButton->setGeometry(45, 69, 135, 25);
    returnButton = new QPushButton(QStringLiteral("REGRESAR"), this);
    returnButton->setObjectName(QStringLiteral("returnButton"));
    returnButton->setGeometry(309, 69, 136, 25);
    // Focus starts on REGRESAR and Tab moves on to PONER EN HORA, so a key that presses the
    // focused button closes the window rather than requesting the clock setting.
    setTabOrder(returnButton, setClockButton);
    returnButton->setFocus();

    // The request is emitted first and the window closes afterwards, just as REGRESAR closes it.
    connect(setClockButton, &QPushButton::clicked, this, [this] {
        emit clockSettingRequested();
        close();
    });
    connect(returnButton, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this);
    centreOnDesktop(this);
}

// Each time the window becomes the active one it emits activated(). Every event, that one
// included, still goes on to QWidget's own handling.
bool ClockWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        emit activated();
    return QWidget::event(e);
}
