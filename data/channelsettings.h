// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user says each channel is: a name, and how its reading (what the
// logger measured, in mV) becomes a value in the unit of the sensor wired to
// it. Kept in the user's settings, group "canales", keys "k/nombre",
// "k/conversion" ("ninguna", "lm35", "lineal"), "k/ganancia",
// "k/desplazamiento" and "k/unidad" for k = 1 to 16.

#include "core/channels.h"

#include <QString>
#include <QStringList>

#include <array>

class QSettings;

struct ChannelConversion {
    enum class Kind { None, Lm35, Linear };
    Kind kind = Kind::None;
    double gain = 1;
    double offset = 0;
    QString unit; // for Linear, as typed

    bool converts() const { return kind != Kind::None; }
    // The reading as is, ÷ 10 in °C, or gain × reading + offset.
    double apply(double reading) const;
    // "" without a conversion, "°C" for LM35, the typed unit for Linear.
    QString unitText() const;
};

struct ChannelSetting {
    QString name;
    ChannelConversion conversion;
};

using ChannelSettings = std::array<ChannelSetting, kChannelCount>;

constexpr int kChannelNameLimit = 40;
constexpr int kChannelUnitLimit = 16;
// A gain or offset beyond this is a typing slip: no sensor needs it, and the
// chart and trend could not draw what it gives.
constexpr double kConversionLimit = 1e9;

// "CANAL1" to "CANAL16", none converted: what a fresh start shows.
ChannelSettings defaultChannelSettings();

// A channel's fields as typed or found in the file.
struct ChannelFields {
    QString name;
    QString conversion; // "ninguna", "lm35" or "lineal"
    QString gain;
    QString offset;
    QString unit;
};

// The setting the fields of channel k (from 1) make. Each bad field adds a
// message naming the channel and the field to `problems`, and the channel
// falls back to no conversion (and its default name, for a bad name).
ChannelSetting channelSettingOf(int channel, const ChannelFields &fields, QStringList *problems);
ChannelFields fieldsOf(const ChannelSetting &setting);

ChannelSettings readChannelSettings(QSettings &settings, QStringList *problems);
void writeChannelSettings(QSettings &settings, const ChannelSettings &channels);

// "sonda horno (°C)": how a converted channel's values are headed.
QString channelHeading(const ChannelSetting &setting);

// What a readout says of one reading: "Lectura: 1234", and for a converted
// channel "Valor: 123,4 °C".
QStringList readingReadout(const ChannelSetting &setting, double reading);
// The value axis's title for the channels shown in their units: their one
// unit ("mV" for a channel not converted), or "valor" when they differ.
QString unitsAxisTitle(const ChannelSettings &channels, const std::array<bool, kChannelCount> &shown);
