// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/thermometerwindow.h"

#include "session/session.h"
#include "core/palette.h"
#include "widgets/barthermometer.h"
#include "widgets/fonts.h"
#include "widgets/gradientbackground.h"
#include "widgets/placement.h"

#include <QCloseEvent>
#include <QLabel>

namespace {
// The width and bar colour of one thermometer; the height is always 125.
struct Cell {
    int width;
    QColor colour;
};
// Channel order, row by row.
const Cell kCells[4][4] = {
    {{65, QColor(0, 0, 255)}, {65, QColor(255, 0, 0)}, {77, QColor(0, 128, 0)}, {77, QColor(0, 255, 0)}},
    {{65, QColor(255, 255, 0)}, {65, QColor(0, 255, 255)}, {73, QColor(192, 220, 192)}, {73, Qt::white}},
    {{65, QColor(0, 0, 255)}, {65, QColor(255, 0, 0)}, {77, QColor(0, 128, 0)}, {77, QColor(0, 255, 0)}},
    {{65, QColor(255, 255, 0)}, {65, QColor(0, 255, 255)}, {73, QColor(192, 220, 192)}, {73, Qt::white}},
};
// Rows stand 128 pixels apart, so the 125-pixel thermometers leave a 3-pixel gap between rows.
const int kTops[4] = {24, 152, 280, 408};
const int kLefts[4] = {4, 73, 138, 212};
} // namespace

// Builds a fixed-size window with a gradient background, a title and a four-by-four grid of
// thermometers. The starting position applies until placeLeftOf or rememberPlace moves it, and
// Escape closes the window.
ThermometerWindow::ThermometerWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("thermometerWindow"));
    setWindowTitle(QString());
    setFixedSize(296, 535);
    setFont(sansSerifFont(11));
    move(258, 37);
    closeOnEscape(this);

    // Light grey to grey in two vertical bands.
    background = new GradientBackground(QColor(143, 143, 143), QColor(226, 226, 226), this);
    background->setObjectName(QStringLiteral("background"));

    titleLabel = place(styledLabel(this, QStringLiteral("VALORES PUNTUALES ON-LINE"), arialFont(13, true),
                                   palette::teal()),
                       "titleLabel", 48, 0, 200, 16);

    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const Cell &c = kCells[row][col];
            // Channels are numbered row by row from 1; for example, row 2, column 1 is channel 10,
            // stored at index 9.
            const int channel = row * 4 + col + 1;
            auto *t = new BarThermometer(this);
            t->setObjectName(QStringLiteral("channelThermometer%1").arg(channel));
            t->setCaption(QStringLiteral("Canal %1").arg(channel));
            t->setBarColor(c.colour);
            t->setGeometry(kLefts[col], kTops[row], c.width, 125);
            channelThermometers[size_t(channel - 1)] = t;
        }
    }
}

void ThermometerWindow::showFrame(const LiveFrame &frame)
{
    if (!frame.channelsValid())
        return;
    // Values are derived with the current settings. A frame without valid channels leaves every
    // thermometer showing its last value.
    const ChannelValues values = channelValues(m_channels, frame.channels);
    for (int k = 1; k <= kChannelCount; ++k)
        channelThermometer(k)->setValue(values[size_t(k - 1)]);
}

void ThermometerWindow::setChannelSettings(const ChannelSettings &channels)
{
    // The settings are kept for later frames, so conversions apply only to frames shown after this
    // call; until then, the defaults from defaultChannelSettings apply.
    m_channels = channels;
    for (int k = 1; k <= kChannelCount; ++k) {
        const ChannelConversion &c = channels[size_t(k - 1)].conversion;
        // Without a conversion, the unit the window has always shown.
        channelThermometer(k)->setUnit(c.converts() ? c.unitText() : QStringLiteral("°C"));
    }
}

void ThermometerWindow::placeLeftOf(int x)
{
    // frameGeometry includes the window's frame, so the decorated edge meets x. For example, x =
    // 800 with a 304-pixel frame moves the window to 496.
    move(x - frameGeometry().width(), 5);
}

bool ThermometerWindow::event(QEvent *e)
{
    // Emitted on every activation, not only the first, and the event is still passed on to
    // QWidget.
    if (e->type() == QEvent::WindowActivate)
        emit activated();
    return QWidget::event(e);
}

void ThermometerWindow::closeEvent(QCloseEvent *e)
{
    // The close always goes ahead, and closed follows it.
    e->accept();
    emit closed();
}
