// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/helpwindow.h"

#include "widgets/placement.h"

#include "windows/maker.h"
#include "widgets/fonts.h"
#include "widgets/gradientbackground.h"

#include <QPlainTextEdit>
#include <QStringList>

// The 25 entries are joined with newlines and no trailing one; each empty QString() becomes a
// blank line, and a sentence split across entries starts a new line where one entry ends.
QString HelpWindow::helpText()
{
    const QStringList lines = {
        QStringLiteral("                   QUIRANTE -  DATALOGGER DE 16 CANALES DE 12 BITS"),
        QString(),
        QStringLiteral("Este software permite la descarga de datos de Llos loggers de 16 canales de  "),
        QStringLiteral("12 "),
        QStringLiteral("bits de ") + makerWebAddress().toLower() + QLatin1Char('.'),
        QStringLiteral("El uso de este programa es muy sencillo:"),
        QString(),
        QStringLiteral("*Conecte el cable INTERFASE al logger."),
        QStringLiteral("*Conecte el cable INTERFASE a la PC puerto serial libre disponible."),
        QStringLiteral("*Ejecute el software."),
        QStringLiteral("*Seleccione el puerto serial  (COM 1,2,3,4,5, etc) donde fue conectado el logger."),
        QStringLiteral("*Haga click en Ok"),
        QStringLiteral("*Haga click en conectar. Aguarde 2 segundos y verá los canales del logger \"ON"),
        QStringLiteral("LINE\"."),
        QString(),
        QStringLiteral("También verá las posiciones de memoria utilizadas y los datos de fecha "),
        QStringLiteral("reportados por el logger y los de la PC que está usando."),
        QStringLiteral("Haciendo click en descargar podrña ver los datos descargados y ver un gráfico"),
        QStringLiteral("preliminar."),
        QStringLiteral("Podrá ver asimismo la tasa de muestreo, fecha y hora de inicio de logeo."),
        QStringLiteral("Todos los canales son de lilivoltios o temperatura. Puede registrar datos entre "),
        QStringLiteral("-40 y + 125 ºC."),
        QString(),
        QStringLiteral("Los tiempos de muestreo son de 15,30 y 60 minutos."),
        QStringLiteral("Ingresando a \"Cambio de tasa\" podrá cambiar la misma."),
    };
    return lines.join(QLatin1Char('\n'));
}

// These flags make it a window of its own with title bar, system menu, minimise, maximise and
// close buttons.
HelpWindow::HelpWindow(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Ayuda soble el uso del programa"));
    resize(425, 326);
    setFont(sansSerifFont(11));

    background = new GradientBackground(QColor(143, 143, 143), QColor(226, 226, 226), this);
    background->setObjectName(QStringLiteral("background"));

    guideText = new QPlainTextEdit(this);
    guideText->setObjectName(QStringLiteral("guideText"));
    // Placed by hand with no layout, so resizing the window leaves the text box at this size and
    // position.
    guideText->setGeometry(1, 25, 418, 295);
    guideText->setFont(arialFont(11));
    QPalette p = guideText->palette();
    // The text area's background takes the tool-tip background colour of the current palette
    // instead of the usual base colour.
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    guideText->setPalette(p);
    // Always shown, so the text's width stays the same whether or not the guide fits in the box.
    guideText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    guideText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Each new HelpWindow starts again from helpText(); changes typed into the box go no further
    // than this window.
    guideText->setPlainText(helpText());
    // Called after resize, so the window is centred at its final size.
    centreOnDesktop(this);
}
