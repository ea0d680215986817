// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How every chart of the channels looks: a line colour per channel, a
// ticked check box "CANALk" for each in two rows over the chart, and the
// chart's title and axis captions.

#include "core/channels.h"

#include <QColor>
#include <QString>

#include <array>

class ChannelPlot;
class QCheckBox;
class QWidget;

// Channel k from 1.
QColor channelLineColour(int channel);
QCheckBox *addChannelCheck(QWidget *window, int channel);

// The title in blue over the plot, the axes' captions in teal.
void styleChart(ChannelPlot *chart, const QString &title, const QString &keyCaption, const QString &valueCaption);
// Which of the sixteen lines are shown.
std::array<bool, kChannelCount> shownChannels(const ChannelPlot *chart);
