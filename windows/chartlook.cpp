// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/chartlook.h"

#include "core/channels.h"
#include "core/palette.h"
#include "widgets/channelplot.h"
#include "widgets/compactstyle.h"
#include "widgets/fonts.h"
#include "widgets/placement.h"

#include <QCheckBox>

namespace {
// Each channel has a line colour for the chart, a caption colour for its check box, and the box's
// left, top and width within the window.
struct ChannelStyle {
    QColor line;
    QColor caption;
    int left;
    int top;
    int width;
};

// Channel k is row k - 1. Two captions differ from their lines: channel 8's
// is aqua over a light-aqua line, channel 9's green over a teal one.
const ChannelStyle kChannels[kChannelCount] = {
    {QColor(255, 0, 0), QColor(255, 0, 0), 11, 5, 67},
    {QColor(0, 0, 255), QColor(0, 0, 255), 100, 5, 70},
    {QColor(0, 128, 0), QColor(0, 128, 0), 190, 5, 70},
    {QColor(255, 255, 0), QColor(255, 255, 0), 280, 5, 70},
    {QColor(255, 255, 255), QColor(255, 255, 255), 370, 5, 71},
    {QColor(128, 128, 128), QColor(128, 128, 128), 460, 5, 70},
    {QColor(255, 0, 255), QColor(255, 0, 255), 550, 5, 70},
    {QColor(128, 255, 255), QColor(0, 255, 255), 640, 5, 70},
    {QColor(0, 128, 128), QColor(0, 128, 0), 11, 25, 67},
    {QColor(0, 0, 128), QColor(0, 0, 128), 99, 25, 67},
    {QColor(128, 0, 0), QColor(128, 0, 0), 191, 25, 67},
    {QColor(0, 255, 0), QColor(0, 255, 0), 279, 25, 67},
    {QColor(128, 128, 0), QColor(128, 128, 0), 371, 25, 67},
    {QColor(128, 0, 128), QColor(128, 0, 128), 459, 25, 67},
    {QColor(192, 192, 192), QColor(192, 192, 192), 551, 25, 67},
    {QColor(0, 0, 0), QColor(0, 0, 0), 639, 25, 67},
};
} // namespace

// channel must be 1 to kChannelCount; it indexes the table without a check.
QColor channelLineColour(int channel)
{
    return kChannels[channel - 1].line;
}

// The box is 17 pixels high at its table position. Channels 1 to 8 are at top 5 and 9 to 16 at top
// 25. It is named e.g. "channelCheck3" and starts ticked.
QCheckBox *addChannelCheck(QWidget *window, int channel)
{
    const ChannelStyle &style = kChannels[channel - 1];
    // The caption is e.g. "CANAL3", in the channel's caption colour.
    auto *box = new QCheckBox(QStringLiteral("CANAL%1").arg(channel), window);
    place(box, QStringLiteral("channelCheck%1").arg(channel), style.left, style.top, style.width, 17);
    box->setStyle(compactStyle());
    box->setFont(arialFont(11, true));
    colourWidget(box, style.caption);
    box->setChecked(true);
    return box;
}

// The title is 13 points. The key axis caption is 13 points and the value axis caption 19, all
// bold.
void styleChart(ChannelPlot *chart, const QString &title, const QString &keyCaption, const QString &valueCaption)
{
    chart->setTitle(title, arialFont(13, true), QColor(0, 0, 255));
    chart->xAxis->setLabel(keyCaption);
    chart->xAxis->setLabelFont(arialFont(13, true));
    chart->xAxis->setLabelColor(palette::teal());
    chart->yAxis->setLabel(valueCaption);
    chart->yAxis->setLabelFont(arialFont(19, true));
    chart->yAxis->setLabelColor(palette::teal());
}

// The chart numbers its lines from 0, so shown[0] is channel 1.
std::array<bool, kChannelCount> shownChannels(const ChannelPlot *chart)
{
    std::array<bool, kChannelCount> shown{};
    for (int k = 0; k < kChannelCount; ++k)
        shown[size_t(k)] = chart->isLineVisible(k);
    return shown;
}
