// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thermometer window: the sixteen live channel values as bar
// thermometers. Where it stands is decided by whoever shows it.

#include "data/channelsettings.h"

#include <QWidget>

#include <array>

class BarThermometer;
class GradientBackground;
class QLabel;
struct LiveFrame;

class ThermometerWindow : public QWidget {
    Q_OBJECT
public:
    explicit ThermometerWindow(QWidget *parent = nullptr);

    // The thermometer captioned "Canal k", k from 1.
    BarThermometer *channelThermometer(int channel) const { return channelThermometers[size_t(channel - 1)]; }
    // Right edge against `x`, top at 5, even off the screen.
    void placeLeftOf(int x);
    // A converted channel shows its value in its unit, on the same scale.
    void setChannelSettings(const ChannelSettings &channels);

signals:
    // The window became active (every time, not only when it opens).
    void activated();
    void closed();

public slots:
    // The channel values of a frame, when decoding got that far.
    void showFrame(const LiveFrame &frame);

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
private:
    GradientBackground *background;
    QLabel *titleLabel;
    std::array<BarThermometer *, kChannelCount> channelThermometers{};
    ChannelSettings m_channels = defaultChannelSettings();
};
