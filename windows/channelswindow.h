// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Canales": each channel's name and conversion, as the user edits them.

#include "data/channelsettings.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;

class ChannelsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChannelsWindow(QWidget *parent = nullptr);

    // The fields shown, filled from `channels`.
    void showSettings(const ChannelSettings &channels);
    // What the fields say; each bad field adds its message to `problems`.
    ChannelSettings settings(QList<Problem> *problems) const;

private:
    struct Row {
        QLineEdit *name;
        QComboBox *conversion;
        QLineEdit *gain;
        QLineEdit *offset;
        QLineEdit *unit;
        QComboBox *thermocouple;
        QLineEdit *coldJunction;
        QLineEdit *alarmHigh;
        QLineEdit *alarmLow;
        QLineEdit *hysteresis;
        QLineEdit *openReading;
    };
    void showConversion(int channel);

    std::array<Row, kChannelCount> m_rows{};
    std::array<QString, kChannelCount> m_decimals; // kept as the file has them
};
