// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user says each channel is: a name, and how its reading (what the
// logger measured, in mV) becomes a value in the unit of the sensor wired to
// it. Kept in the user's settings, group "canales", keys "k/nombre",
// "k/conversion" ("ninguna", "lm35", "lineal", "termopar"), "k/ganancia",
// "k/desplazamiento", "k/unidad", "k/termopar" (the type's letter) and
// "k/union_fria" (a temperature in °C, or "canalN"), and the alarms'
// "k/alarma_alta", "k/alarma_baja", "k/histeresis" and "k/alarma_abierto"
// for k = 1 to 16.

#include "core/channels.h"
#include "core/errors.h"
#include "core/inifile.h"
#include "data/thermocouple.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QSettings;

struct ChannelConversion {
    enum class Kind { None, Lm35, Linear, Thermocouple };
    Kind kind = Kind::None;
    // Linear: value = gain × reading + offset. Thermocouple: the junction's
    // signal, in µV.
    double gain = 1;
    double offset = 0;
    QString unit; // for Linear, as typed
    ThermocoupleType thermocouple = ThermocoupleType::K;
    // The reference junction (the terminals): channel coldJunctionChannel's
    // value in °C, or coldJunctionCelsius when that is 0.
    int coldJunctionChannel = 0;
    double coldJunctionCelsius = 0;

    bool converts() const { return kind != Kind::None; }
    // Whether the values are temperatures in °C.
    bool inCelsius() const;
    // The reading as is, ÷ 10 in °C, gain × reading + offset, or the
    // thermocouple's temperature with its reference junction at
    // `coldJunction` °C. NaN when out of range: a thermocouple's signal
    // outside its type's table, or a reference junction without a value.
    double apply(double reading, double coldJunction = 0) const;
    // "" without a conversion, "°C" for LM35 and thermocouples, the typed
    // unit for Linear.
    QString unitText() const;
};

// When a channel is in alarm: its value above `high` or below `low` (in the
// channel's unit), until it is back inside by `hysteresis`; or its reading
// at or above `openReading`, a thermocouple come open.
constexpr double kDefaultHysteresis = 0.5;
struct ChannelAlarm {
    std::optional<double> high;
    std::optional<double> low;
    double hysteresis = kDefaultHysteresis;
    std::optional<int> openReading;
    bool any() const { return high || low || openReading; }
};

struct ChannelSetting {
    QString name;
    ChannelConversion conversion;
    ChannelAlarm alarm;
    // Decimals of its values in alarm texts (0 to 6); unset: one for
    // temperatures, three at most for a linear conversion.
    std::optional<int> decimals;
};
constexpr int kMostDecimals = 6;

using ChannelSettings = std::array<ChannelSetting, kChannelCount>;

// One value per channel, channel k at index k - 1.
using ChannelValues = std::array<double, kChannelCount>;
// Every channel's value for one sample's readings: the reading itself for a
// channel not converted, NaN for one out of range (and for a missing reading,
// given as NaN).
ChannelValues channelValues(const ChannelSettings &channels, const ChannelValues &readings);
ChannelValues channelValues(const ChannelSettings &channels, const ChannelReadings &readings);
// The channels whose value is the reference junction of a thermocouple,
// from 1, in order.
QList<int> coldJunctionChannels(const ChannelSettings &channels);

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
    QString conversion; // "ninguna", "lm35", "lineal" or "termopar"
    QString gain;
    QString offset;
    QString unit;
    QString thermocouple; // "K"
    QString coldJunction; // "25" or "canal3"
    QString alarmHigh;
    QString alarmLow;
    QString hysteresis;
    QString openReading;
    QString decimals;
};

// The setting the fields of channel k (from 1) make. Each bad field adds a
// message naming the channel and the field to `problems`, and the channel
// falls back to no conversion (and its default name, for a bad name).
ChannelSetting channelSettingOf(int channel, const ChannelFields &fields, QList<Problem> *problems);
ChannelFields fieldsOf(const ChannelSetting &setting);
// The settings of all sixteen channels' fields: each alone, then the
// reference junctions across them. A thermocouple whose reference junction
// is itself, a channel not in °C, or a thermocouple that leads back to it
// is told and falls back to no conversion.
ChannelSettings channelSettingsOf(const std::array<ChannelFields, kChannelCount> &fields, QList<Problem> *problems);

ChannelSettings readChannelSettings(QSettings &settings, QList<Problem> *problems);
// What changes in the settings file to take it from `before` (the settings
// as read from it) to `after`: the keys whose values differ, and no other.
QList<SettingEdit> channelSettingEdits(const ChannelSettings &before, const ChannelSettings &after);

// A value of the channel as alarm texts show it: "150,0 °C", "60,5 bar",
// "4000 mV" (a reading, with `reading`), with the format settings' decimal
// mark; "fuera de rango" for NaN. And as the alarm log writes it: "150.0".
QString channelValueText(const ChannelSetting &setting, double value, bool reading = false);
QByteArray channelValueNumber(const ChannelSetting &setting, double value, bool reading = false);

// "sonda horno (°C)": how a converted channel's values are headed.
QString channelHeading(const ChannelSetting &setting);

// What a readout says of one reading and the value it gave: "Lectura:
// 1234", and for a converted channel "Valor: 123,4 °C" (or "Valor: fuera de
// rango").
QStringList readingReadout(const ChannelSetting &setting, double reading, double value);
// The value axis's title for the channels shown in their units: their one
// unit ("mV" for a channel not converted), or "valor" when they differ.
// The unit a channel's line is drawn in with converted units: its own, or
// "mV" for a channel not converted.
QString plottedUnit(const ChannelSetting &setting);
// Those of the channels shown, each once, in channel order.
QStringList plottedUnits(const ChannelSettings &channels, const std::array<bool, kChannelCount> &shown);
QString unitsAxisTitle(const ChannelSettings &channels, const std::array<bool, kChannelCount> &shown);
