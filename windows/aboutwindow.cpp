// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/aboutwindow.h"

#include "windows/maker.h"
#include "widgets/fonts.h"
#include "widgets/placement.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// Upper-cases the text and puts one space between its characters, so "ab" becomes "A B"; an empty
// text gives an empty string.
QString spacedCapitals(const QString &text)
{
    QStringList letters;
    for (QChar c : text.toUpper())
        letters << QString(c);
    return letters.join(QLatin1Char(' '));
}
} // namespace

// Paints on a 32 x 32 RGB32 image, then converts it to an 8-bit indexed image. ThresholdDither
// with AvoidDither keeps each flat colour solid. Every shape is drawn over the ones before it, so
// the border comes last.
QImage AboutWindow::programIcon()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 255)); // cyan ground
    QPainter p(&image);
    // Grey domed building behind.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(4, 20, 24, 10);
    p.setBrush(QColor(192, 192, 192));
    // The angles are in sixteenths of a degree, so 0 to 180 * 16 is the upper half of the 18-pixel
    // circle. Its flat edge lies at y = 11 + 9 = 20, the top of the base rectangle.
    p.drawChord(QRect(7, 11, 18, 18), 0, 180 * 16);
    p.setBrush(QColor(128, 128, 128));
    // x runs 6, 11, 16, 21, 26: five 2-pixel bars standing on the base.
    for (int x = 6; x < 28; x += 5)
        p.drawRect(x, 21, 2, 9);
    // Dark stem and grey cup of the torch.
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(15, 15, 3, 15);
    p.setBrush(QColor(128, 128, 128));
    const QPoint cup[] = {{11, 11}, {21, 11}, {19, 16}, {13, 16}};
    p.drawPolygon(cup, 4);
    // Red and yellow flame.
    p.setBrush(QColor(255, 0, 0));
    const QPoint outer[] = {{12, 11}, {16, 1}, {20, 11}};
    p.drawPolygon(outer, 3);
    p.setBrush(QColor(255, 255, 0));
    const QPoint inner[] = {{14, 11}, {16, 5}, {18, 11}};
    p.drawPolygon(inner, 3);
    // One-pixel black border.
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen and no brush, a 31 x 31 rectangle from the origin outlines pixels 0 to
    // 31, the image's outermost ring.
    p.drawRect(0, 0, 31, 31);
    // The painter must be ended before the image is converted, or the conversion could read an
    // image still being painted.
    p.end();
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

// There is no layout. Every child is placed at fixed pixel positions inside the 293 x 198 window,
// and the panel holds everything but the OK button.
AboutWindow::AboutWindow(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(QStringLiteral("ACERCA DE NORVALIX"));
    resize(293, 198);
    setFont(sansSerifFont(11));

    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setGeometry(4, 2, 281, 161);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);

    iconLabel = new QLabel(panel);
    iconLabel->setObjectName(QStringLiteral("iconLabel"));
    iconLabel->setGeometry(8, 8, 65, 57);
    // The 32 x 32 picture is stretched to fill the 65 x 57 label.
    iconLabel->setScaledContents(true);
    iconLabel->setPixmap(QPixmap::fromImage(programIcon()));

    productLabel = placedLabel(panel, "productLabel", QStringLiteral("Soft de comunicación con loggers de la "), 83, 16);
    productLine2Label = placedLabel(panel, "productLine2Label", QStringLiteral("línea solvarina."), 83, 28);
    versionLabel = placedLabel(panel, "versionLabel", QStringLiteral("Version 1.1"), 83, 44);
    developedByLabel = placedLabel(panel, "developedByLabel", QStringLiteral("Desarrollado por "), 112, 64);

    // The maker line is underlined and red, with its letters spaced out by spacedCapitals.
    QFont big = arialFont(16, true, true);
    big.setUnderline(true);
    makerLabel = place(styledLabel(panel, spacedCapitals(makerWebAddress()), big, QColor(255, 0, 0)), "makerLabel", 44, 84);

    rightsLabel = placedLabel(panel, "rightsLabel", makerRightsNotice(), 48, 112);

    // The same address again, in lower case, in purple, beneath the rights notice.
    webLabel = place(styledLabel(panel, makerWebAddress().toLower(), arialFont(11, true, true), QColor(128, 0, 128)),
                   "webLabel", 100, 132);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(108, 168, 75, 25);
    // As the default button, OK is pressed by Enter, and accept closes the dialog.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    centreOnDesktop(this);
}
