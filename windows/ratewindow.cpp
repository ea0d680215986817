// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/ratewindow.h"

#include "windows/livetexts.h"

#include "core/errors.h"
#include "core/palette.h"
#include "session/session.h"
#include "widgets/fonts.h"
#include "widgets/placement.h"
#include "widgets/radiogroup.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

// Sets up a fixed-size dialog with a prompt, three radio items and OK. Choosing an item is what
// sends the rate; OK only closes the dialog. The session is held by reference, so it must outlive
// the window.
RateWindow::RateWindow(LoggerSession &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("rateWindow"));
    setWindowTitle(QStringLiteral("Cambio de tasa de muestreo"));
    setFixedSize(254, 171);
    setFont(sansSerifFont(11));
    QPalette p = palette();
    p.setColor(QPalette::Window, palette::moneyGreen());
    setPalette(p);
    setAutoFillBackground(true);

    promptLabel = new QLabel(QStringLiteral("Seleccione la tasa deseada"), this);
    promptLabel->setObjectName(QStringLiteral("promptLabel"));
    promptLabel->setFont(arialFont(13, true));
    promptLabel->adjustSize();
    promptLabel->move(39, 6);

    rateGroup = new RadioGroup(
        {QStringLiteral("15 MINUTOS"), QStringLiteral("30 MINUTOS"), QStringLiteral("60 MINUTOS")}, this);
    rateGroup->setObjectName(QStringLiteral("rateGroup"));
    rateGroup->setGeometry(69, 27, 116, 105);

    okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(90, 138, 75, 25);

    // The keyboard order runs from the first radio item to OK.
    setTabOrder(rateGroup->item(0), okButton);
    // Every change of item goes through onRateChosen, wrapped in runGuarded, so the rate is sent
    // on the choice itself and not on OK.
    connect(rateGroup, &RadioGroup::itemChanged, this, [this] { runGuarded([this] { onRateChosen(); }); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    centreOnDesktop(this);
}

void RateWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    rateGroup->setItemIndex(-1); // every opening starts with no choice
}

void RateWindow::onRateChosen()
{
    // rateCodeOfItem turns the current item index into the code the session sends. A negative code
    // sends nothing, so only an index that maps to a code reaches the logger.
    const int code = rateCodeOfItem(rateGroup->itemIndex());
    if (code >= 0)
        m_session.sendRate(code);
}
