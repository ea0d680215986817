// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/channelsettings.h"

#include "core/formats.h"

#include <QSettings>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The conversion words as stored under "k/conversion": channelSettingOf compares them with the
// trimmed, lowercased field, and fieldsOf writes them back, so changing one changes both reading
// and writing.
const QString kNone = QStringLiteral("ninguna");
const QString kLm35 = QStringLiteral("lm35");
const QString kLinear = QStringLiteral("lineal");
const QString kThermocouple = QStringLiteral("termopar");
const QString kChannelWord = QStringLiteral("canal");

// Channel 3 gets "CANAL3"; used for a blank name and for a refused one.
QString defaultName(int channel)
{
    return QStringLiteral("CANAL%1").arg(channel);
}

// A number as typed: "." or "," as the decimal mark, finite.
bool numberOf(const QString &text, double &value, QString &why)
{
    // Only the comma becomes a point, so " 2,5 " reads as 2.5.
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    value = t.toDouble(&ok);
    if (!ok) {
        why = QStringLiteral("\"%1\" no es un número").arg(text);
        return false;
    }
    // The text may convert to a value that is not finite, which no gain, offset, alarm or junction
    // can use.
    if (!std::isfinite(value)) {
        why = QStringLiteral("\"%1\" no es un número finito").arg(text);
        return false;
    }
    // This applies to every number read here, alarms and junction temperatures as well as gains:
    // "2e9" is refused.
    if (std::abs(value) > kConversionLimit) {
        why = QStringLiteral("\"%1\" pasa de mil millones").arg(text);
        return false;
    }
    return true;
}

// A value as the user wrote it: an unquoted "0,25" is read by the INI
// format as a list of two, and is one number with a decimal comma.
QString textOf(const QVariant &value)
{
    // Joining with a comma turns the INI's two items "0" and "25" back into "0,25", which numberOf
    // then reads as 0.25.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// Up to 15 significant digits with a point, so 0.25 gives "0.25"; fieldsOf writes values back with
// it and the messages quote it.
QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

// A channel's alarm from its fields; any bad one leaves the channel without.
// A field of a channel's settings that cannot be taken as it stands.
Problem settingProblem(int channel, const QString &field, const QString &why, const QString &message)
{
    // The channel and field go together as "Canal 3, ganancia", with the bare reason kept apart
    // from the full message.
    return Problem{message, QStringLiteral("Canal %1, %2").arg(channel).arg(field), QString(), why, 0};
}

// The alarm limits, hysteresis and open reading of one channel. A blank field is simply no such
// alarm. Any bad field drops every alarm of the channel and adds one problem, but it never touches
// the conversion.
ChannelAlarm alarmOf(int channel, const ChannelFields &fields, QList<Problem> *problems)
{
    ChannelAlarm alarm;
    QString bad;
    auto number = [&](const QString &text, const QString &field) -> std::optional<double> {
        // Once a field has failed, each later one is read as blank, so `bad` keeps the first
        // reason only.
        if (text.trimmed().isEmpty() || !bad.isEmpty())
            return std::nullopt;
        double v = 0;
        QString why;
        if (numberOf(text, v, why))
            return v;
        bad = field + QStringLiteral(": ") + why;
        return std::nullopt;
    };
    alarm.high = number(fields.alarmHigh, QStringLiteral("alarma alta"));
    alarm.low = number(fields.alarmLow, QStringLiteral("alarma baja"));
    // The hysteresis is stored before its sign is checked, but a negative one sets `bad` and so
    // discards the whole alarm below.
    if (const auto h = number(fields.hysteresis, QStringLiteral("histéresis"))) {
        alarm.hysteresis = *h;
        if (*h < 0)
            bad = QStringLiteral("histéresis: no puede ser negativa");
    }
    // "2000" is taken; "12.5", "-1" and "100000" are refused.
    if (const auto open = number(fields.openReading, QStringLiteral("alarma de termopar abierto"))) {
        if (*open != std::floor(*open) || *open < 0 || *open > 99999)
            bad = QStringLiteral("alarma de termopar abierto: \"%1\" no es una lectura (0 a 99999)").arg(fields.openReading);
        else
            alarm.openReading = int(*open);
    }
    // Checked only when both limits were read and nothing failed: low 80 with high 50, or two
    // equal limits, leave no band between them.
    if (bad.isEmpty() && alarm.high && alarm.low && *alarm.low >= *alarm.high)
        bad = QStringLiteral("alarma baja: %1 no está por debajo de la alta, %2")
                  .arg(numberText(*alarm.low), numberText(*alarm.high));
    if (bad.isEmpty())
        return alarm;
    if (problems)
        problems->append(settingProblem(channel, QStringLiteral("alarmas"), bad,
                                        QStringLiteral("Canal %1, %2. El canal queda sin alarmas.").arg(channel).arg(bad)));
    // An empty alarm: any() is false and the hysteresis is back at the default.
    return ChannelAlarm();
}
} // namespace

// A linear channel counts only when its unit is exactly "°C", so "C" or "°c" cannot serve as a
// thermocouple's reference junction.
bool ChannelConversion::inCelsius() const
{
    return kind == Kind::Lm35 || kind == Kind::Thermocouple || (kind == Kind::Linear && unit == QStringLiteral("°C"));
}

// LM35: 250 mV gives 25.0. Linear with gain 2 and offset 1: reading 100 gives 201.
double ChannelConversion::apply(double reading, double coldJunction) const
{
    switch (kind) {
    case Kind::Lm35:
        return reading / 10.0; // 10 mV per °C
    case Kind::Linear:
        return gain * reading + offset;
    case Kind::Thermocouple:
        // The terminals' own voltage, added back, gives the junction's
        // voltage against 0 °C, which the tables are for.
        return thermocoupleCelsius(thermocouple, (gain * reading + offset) / 1000.0
                                                     + thermocoupleMillivolts(thermocouple, coldJunction));
    // The reading passes through unchanged, so an unconverted channel's value is its reading in
    // mV.
    case Kind::None:
        break;
    }
    return reading;
}

QString ChannelConversion::unitText() const
{
    switch (kind) {
    case Kind::Lm35:
    case Kind::Thermocouple:
        return QStringLiteral("°C");
    // Possibly empty, when no unit was typed.
    case Kind::Linear:
        return unit;
    case Kind::None:
        break;
    }
    return QString();
}

// Only the names are set; every channel keeps the default of no conversion, no alarms and unset
// decimals.
ChannelSettings defaultChannelSettings()
{
    ChannelSettings channels;
    for (int k = 1; k <= kChannelCount; ++k)
        channels[size_t(k - 1)].name = defaultName(k);
    return channels;
}

// Fields are checked in order: name, alarms, decimals, then the conversion. `bad` is shared by the
// name and conversion checks, and the conversion is kept only when none of them complained. Alarms
// and decimals fail on their own and leave the conversion alone.
ChannelSetting channelSettingOf(int channel, const ChannelFields &fields, QList<Problem> *problems)
{
    ChannelSetting s;
    // The name is trimmed, and a blank one takes the default without a complaint.
    s.name = fields.name.trimmed().isEmpty() ? defaultName(channel) : fields.name.trimmed();
    bool bad = false;
    // Each check still runs after a failure, so every bad field of the channel gets its own
    // message.
    auto complain = [&](const QString &field, const QString &why) {
        bad = true;
        if (problems)
            problems->append(settingProblem(
                channel, field, why,
                QStringLiteral("Canal %1, %2: %3. El canal queda \"Sin convertir\".").arg(channel).arg(field, why)));
    };
    // A 41-character name, or one holding a tab, is refused and replaced by the default. Through
    // `bad` it also stops any conversion.
    if (s.name.size() > kChannelNameLimit)
        complain(QStringLiteral("nombre"), QStringLiteral("tiene más de %1 caracteres").arg(kChannelNameLimit));
    else if (std::any_of(s.name.begin(), s.name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        complain(QStringLiteral("nombre"), QStringLiteral("tiene caracteres de control"));
    if (bad)
        s.name = defaultName(channel);

    s.alarm = alarmOf(channel, fields, problems);
    // "7", "-1" or "2.5" leave the decimals unset, so the defaults of decimalsOf apply; a blank
    // field is no error.
    if (const QString d = fields.decimals.trimmed(); !d.isEmpty()) {
        bool ok = false;
        const int n = d.toInt(&ok);
        if (ok && n >= 0 && n <= kMostDecimals)
            s.decimals = n;
        else if (problems)
            problems->append(settingProblem(channel, QStringLiteral("decimales"),
                                            QStringLiteral("\"%1\" no es un número entero de 0 a %2")
                                                .arg(fields.decimals)
                                                .arg(kMostDecimals),
                                            QStringLiteral("Canal %1, decimales: \"%2\" no es un número entero de 0 a "
                                                           "%3. Se usan los de siempre.")
                                                .arg(channel)
                                                .arg(fields.decimals)
                                                .arg(kMostDecimals)));
    }
    // "LM35 " reads as "lm35"; a blank word means no conversion.
    const QString kind = fields.conversion.trimmed().toLower();
    if (kind.isEmpty() || kind == kNone)
        return s;
    // LM35 takes no other fields, yet a refused name still leaves it unconverted.
    if (kind == kLm35) {
        if (!bad)
            s.conversion.kind = ChannelConversion::Kind::Lm35;
        return s;
    }
    // Any other word, such as "pt100", is refused and the channel stays unconverted.
    if (kind != kLinear && kind != kThermocouple) {
        complain(QStringLiteral("conversión"),
                 QStringLiteral("\"%1\" no es ninguna, lm35, lineal ni termopar").arg(fields.conversion));
        return s;
    }
    // Starts at gain 1, offset 0, type K, and a reference junction at 0 °C fixed.
    ChannelConversion c;
    QString why;
    // The gain must be typed: a blank gain fails numberOf, and 0 is refused because it would make
    // every value the offset.
    if (!numberOf(fields.gain, c.gain, why))
        complain(QStringLiteral("ganancia"), why);
    else if (c.gain == 0)
        complain(QStringLiteral("ganancia"), QStringLiteral("no puede ser 0"));
    // The offset may be blank and then stays 0; `why` is reused and reset by each failed read.
    if (!fields.offset.trimmed().isEmpty() && !numberOf(fields.offset, c.offset, why))
        complain(QStringLiteral("desplazamiento"), why);
    if (kind == kThermocouple) {
        c.kind = ChannelConversion::Kind::Thermocouple;
        const QString letter = fields.thermocouple.trimmed();
        // A single character that thermocoupleTypeOf knows; "KK" or a blank field is refused.
        const bool typed = letter.size() == 1 && thermocoupleTypeOf(letter.at(0).toLatin1()).has_value();
        if (!typed)
            complain(QStringLiteral("termopar"), QStringLiteral("\"%1\" no es B, E, J, K, N, R, S ni T").arg(letter));
        else
            c.thermocouple = thermocoupleTypeOf(letter.at(0).toLatin1()).value();
        // Lowercased, so "Canal3" and "canal3" both name channel 3. Here only the range 1 to 16 is
        // checked. Leaning on itself, on a channel not in °C, or in a loop is checked later by
        // channelSettingsOf, which sees every channel.
        const QString junction = fields.coldJunction.trimmed().toLower();
        if (junction.startsWith(kChannelWord)) {
            bool ok = false;
            c.coldJunctionChannel = junction.mid(kChannelWord.size()).toInt(&ok);
            if (!ok || c.coldJunctionChannel < 1 || c.coldJunctionChannel > kChannelCount)
                complain(QStringLiteral("unión fría"),
                         QStringLiteral("\"%1\" no es canal1 a canal%2").arg(fields.coldJunction).arg(kChannelCount));
        } else if (!junction.isEmpty()) {
            if (!numberOf(junction, c.coldJunctionCelsius, why))
                complain(QStringLiteral("unión fría"), why);
            else if (typed && !forwardRange(c.thermocouple).contains(c.coldJunctionCelsius))
                complain(QStringLiteral("unión fría"),
                         QStringLiteral("%1 °C está fuera de la tabla del tipo %2").arg(junction, letter.toUpper()));
        }
        // One complaint anywhere in the name, gain, offset, type or junction leaves the whole
        // conversion at None.
        if (!bad)
            s.conversion = c;
        return s;
    }
    c.kind = ChannelConversion::Kind::Linear;
    c.unit = fields.unit.trimmed();
    // A 17-character unit, or one with control characters, is refused like a bad name.
    if (c.unit.size() > kChannelUnitLimit)
        complain(QStringLiteral("unidad"), QStringLiteral("tiene más de %1 caracteres").arg(kChannelUnitLimit));
    else if (std::any_of(c.unit.begin(), c.unit.end(), [](QChar ch) { return ch.category() == QChar::Other_Control; }))
        complain(QStringLiteral("unidad"), QStringLiteral("tiene caracteres de control"));
    if (!bad)
        s.conversion = c;
    return s;
}

// The inverse of channelSettingOf, giving the text the file would hold. It writes "ninguna" rather
// than a blank for no conversion. Fields that do not apply to the kind stay blank, so comparing
// two results shows only real changes.
ChannelFields fieldsOf(const ChannelSetting &setting)
{
    ChannelFields f;
    f.name = setting.name;
    const ChannelConversion &c = setting.conversion;
    switch (c.kind) {
    case ChannelConversion::Kind::None:
        f.conversion = kNone;
        break;
    case ChannelConversion::Kind::Lm35:
        f.conversion = kLm35;
        break;
    case ChannelConversion::Kind::Linear:
        f.conversion = kLinear;
        f.unit = c.unit;
        break;
    case ChannelConversion::Kind::Thermocouple:
        f.conversion = kThermocouple;
        f.thermocouple = QString(QLatin1Char(thermocoupleLetter(c.thermocouple)));
        // A channel reference comes out as "canal3"; a fixed junction comes out as its
        // temperature, "0" by default.
        f.coldJunction = c.coldJunctionChannel > 0 ? kChannelWord + QString::number(c.coldJunctionChannel)
                                                   : numberText(c.coldJunctionCelsius);
        break;
    }
    if (c.kind == ChannelConversion::Kind::Linear || c.kind == ChannelConversion::Kind::Thermocouple) {
        f.gain = numberText(c.gain);
        f.offset = numberText(c.offset);
    }
    const ChannelAlarm &a = setting.alarm;
    if (a.high)
        f.alarmHigh = numberText(*a.high);
    if (a.low)
        f.alarmLow = numberText(*a.low);
    // A hysteresis at the default, or on a channel with no alarms, stays blank; reading it back
    // gives 0.5 again.
    if (a.any() && a.hysteresis != kDefaultHysteresis)
        f.hysteresis = numberText(a.hysteresis);
    if (a.openReading)
        f.openReading = QString::number(*a.openReading);
    if (setting.decimals)
        f.decimals = QString::number(*setting.decimals);
    return f;
}

// Each channel is read alone first. The reference junctions are then checked across channels,
// since only here are the other channels known.
ChannelSettings channelSettingsOf(const std::array<ChannelFields, kChannelCount> &fields, QList<Problem> *problems)
{
    ChannelSettings channels;
    for (int k = 1; k <= kChannelCount; ++k)
        channels[size_t(k - 1)] = channelSettingOf(k, fields[size_t(k - 1)], problems);
    // A refused junction may leave another leaning on a channel now
    // unconverted: again until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (int k = 1; k <= kChannelCount; ++k) {
            ChannelConversion &c = channels[size_t(k - 1)].conversion;
            const int j = c.kind == ChannelConversion::Kind::Thermocouple ? c.coldJunctionChannel : 0;
            if (j == 0)
                continue;
            QString why;
            if (j == k) {
                why = QStringLiteral("\"canal%1\" es el propio canal").arg(j);
            } else if (!channels[size_t(j - 1)].conversion.inCelsius()) {
                why = QStringLiteral("el canal %1 no da °C").arg(j);
            } else {
                // Along the thermocouples each leaning on the next.
                int at = j;
                // The walk stops at a channel that is not a thermocouple or whose junction is a
                // fixed temperature. Reaching k means a loop; the step limit bounds a loop that
                // does not pass through k.
                for (int steps = 0; steps < kChannelCount && at != k; ++steps) {
                    const ChannelConversion &next = channels[size_t(at - 1)].conversion;
                    if (next.kind != ChannelConversion::Kind::Thermocouple || next.coldJunctionChannel == 0)
                        break;
                    at = next.coldJunctionChannel;
                }
                if (at == k)
                    why = QStringLiteral("canal%1 vuelve a este canal").arg(j);
            }
            if (why.isEmpty())
                continue;
            if (problems)
                problems->append(settingProblem(
                    k, QStringLiteral("unión fría"), why,
                    QStringLiteral("Canal %1, unión fría: %2. El canal queda \"Sin convertir\".").arg(k).arg(why)));
            // Only the conversion is reset; the name, alarms and decimals stay.
            c = ChannelConversion();
            changed = true;
        }
    }
    return channels;
}

// This relies on each junction channel being 1 to 16, as channelSettingOf checks. Every channel
// not leaning on another is computed first, and non-thermocouples ignore the fixed junction passed
// to them. Then each pass computes the thermocouples whose junction channel is done.
ChannelValues channelValues(const ChannelSettings &channels, const ChannelValues &readings)
{
    ChannelValues out;
    std::array<bool, kChannelCount> done{};
    int left = 0;
    for (size_t k = 0; k < size_t(kChannelCount); ++k) {
        const ChannelConversion &c = channels[k].conversion;
        if (c.kind == ChannelConversion::Kind::Thermocouple && c.coldJunctionChannel > 0) {
            ++left;
            continue;
        }
        out[k] = c.apply(readings[k], c.coldJunctionCelsius);
        done[k] = true;
    }
    // Each thermocouple after the channel it leans on; a chain is at most
    // fifteen long, and a loop (refused when the settings are made) ends as
    // out of range.
    for (int pass = 0; left > 0 && pass < kChannelCount; ++pass) {
        // Within a pass, channels go in ascending order. A chain in ascending order, such as
        // channel 3 on 2 on 1, therefore finishes in one pass, while one in descending order takes
        // a pass per link.
        for (size_t k = 0; k < size_t(kChannelCount); ++k) {
            if (done[k])
                continue;
            const ChannelConversion &c = channels[k].conversion;
            const size_t j = size_t(c.coldJunctionChannel - 1);
            if (!done[j])
                continue;
            // A junction value that is NaN, such as a missing reading, goes straight to apply as
            // the junction temperature.
            out[k] = c.apply(readings[k], out[j]);
            done[k] = true;
            --left;
        }
    }
    // Only a thermocouple still waiting on its junction can be left here.
    for (size_t k = 0; k < size_t(kChannelCount); ++k)
        if (!done[k])
            out[k] = std::numeric_limits<double>::quiet_NaN();
    return out;
}

// The readings are copied element by element into doubles and handed to the other overload.
ChannelValues channelValues(const ChannelSettings &channels, const ChannelReadings &readings)
{
    ChannelValues r;
    std::copy(readings.cbegin(), readings.cend(), r.begin());
    return channelValues(channels, r);
}

// Each junction channel appears once, sorted: channels 5 and 3 both leaning on 2 give [2].
QList<int> coldJunctionChannels(const ChannelSettings &channels)
{
    QList<int> out;
    for (const ChannelSetting &s : channels) {
        const int j = s.conversion.kind == ChannelConversion::Kind::Thermocouple ? s.conversion.coldJunctionChannel : 0;
        if (j > 0 && !out.contains(j))
            out << j;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Keys are read as "3/nombre" inside the group "canales". A missing key reads as a blank field,
// and a blank field falls back as channelSettingOf decides. The group is closed before the
// settings are checked.
ChannelSettings readChannelSettings(QSettings &settings, QList<Problem> *problems)
{
    std::array<ChannelFields, kChannelCount> fields;
    settings.beginGroup(QStringLiteral("canales"));
    for (int k = 1; k <= kChannelCount; ++k) {
        const QString key = QString::number(k) + QLatin1Char('/');
        ChannelFields f;
        f.name = textOf(settings.value(key + QStringLiteral("nombre")));
        f.conversion = textOf(settings.value(key + QStringLiteral("conversion")));
        f.gain = textOf(settings.value(key + QStringLiteral("ganancia")));
        f.offset = textOf(settings.value(key + QStringLiteral("desplazamiento")));
        f.unit = textOf(settings.value(key + QStringLiteral("unidad")));
        f.thermocouple = textOf(settings.value(key + QStringLiteral("termopar")));
        f.coldJunction = textOf(settings.value(key + QStringLiteral("union_fria")));
        f.alarmHigh = textOf(settings.value(key + QStringLiteral("alarma_alta")));
        f.alarmLow = textOf(settings.value(key + QStringLiteral("alarma_baja")));
        f.hysteresis = textOf(settings.value(key + QStringLiteral("histeresis")));
        f.openReading = textOf(settings.value(key + QStringLiteral("alarma_abierto")));
        f.decimals = textOf(settings.value(key + QStringLiteral("decimales")));
        fields[size_t(k - 1)] = f;
    }
    settings.endGroup();
    return channelSettingsOf(fields, problems);
}

// Both sides go through fieldsOf, so a change shows only when the text the program would write
// differs. This text is not compared with what the file holds.
QList<SettingEdit> channelSettingEdits(const ChannelSettings &before, const ChannelSettings &after)
{
    QList<SettingEdit> edits;
    for (int k = 1; k <= kChannelCount; ++k) {
        const ChannelFields was = fieldsOf(before[size_t(k - 1)]);
        const ChannelFields now = fieldsOf(after[size_t(k - 1)]);
        const QString key = QStringLiteral("canales/") + QString::number(k) + QLatin1Char('/');
        for (const auto &[name, field] : {std::pair{QStringLiteral("nombre"), &ChannelFields::name},
                                          std::pair{QStringLiteral("conversion"), &ChannelFields::conversion},
                                          std::pair{QStringLiteral("ganancia"), &ChannelFields::gain},
                                          std::pair{QStringLiteral("desplazamiento"), &ChannelFields::offset},
                                          std::pair{QStringLiteral("unidad"), &ChannelFields::unit},
                                          std::pair{QStringLiteral("termopar"), &ChannelFields::thermocouple},
                                          std::pair{QStringLiteral("union_fria"), &ChannelFields::coldJunction},
                                          std::pair{QStringLiteral("alarma_alta"), &ChannelFields::alarmHigh},
                                          std::pair{QStringLiteral("alarma_baja"), &ChannelFields::alarmLow},
                                          std::pair{QStringLiteral("histeresis"), &ChannelFields::hysteresis},
                                          std::pair{QStringLiteral("alarma_abierto"), &ChannelFields::openReading},
                                          std::pair{QStringLiteral("decimales"), &ChannelFields::decimals}}) {
            // Compared as the program reads them: "0,25" the user wrote
            // stays when the gain is still a quarter.
            const QString &value = now.*field;
            if (value == was.*field)
                continue;
            // A field that fieldsOf leaves blank, such as a cleared alarm limit, gives an edit
            // with no value rather than an empty string.
            if (value.isEmpty())
                edits.append({key + name, std::nullopt});
            else
                edits.append({key + name, value});
        }
    }
    return edits;
}

namespace {
// The decimals a value is shown with, or -1 for up to three, as few as it
// needs (a linear conversion's values are whatever its gain makes them).
int decimalsOf(const ChannelSetting &setting, bool reading)
{
    // Readings, and every unconverted channel's value, show 0 decimals.
    if (reading || !setting.conversion.converts())
        return 0; // the logger's readings are whole millivolts
    if (setting.decimals)
        return *setting.decimals;
    // Temperatures default to one decimal, and a linear conversion to -1.
    return setting.conversion.inCelsius() ? 1 : -1;
}

QString channelNumberText(const ChannelSetting &setting, double value, bool reading)
{
    const int decimals = decimalsOf(setting, reading);
    // -1 formats with three decimals, which are trimmed below.
    const int shown = decimals < 0 ? 3 : decimals;
    // A value that rounds to nothing is shown without a sign.
    if (std::abs(value) * std::pow(10.0, shown) < 0.5)
        value = 0;
    QString text = QString::number(value, 'f', shown);
    // Only text with a point is trimmed, so "1200" keeps its zeros. With -1, 12.5 gives "12.500"
    // and then "12.5", and 12.0 gives "12".
    if (decimals < 0 && text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}
} // namespace

QString channelValueText(const ChannelSetting &setting, double value, bool reading)
{
    // NaN has its own text and never reaches the number formatting.
    if (std::isnan(value))
        return QStringLiteral("fuera de rango");
    QString text = channelNumberText(setting, value, reading);
    // channelNumberText always uses a point; here it becomes the format settings' decimal mark.
    text.replace(QLatin1Char('.'), formatSettings().decimalSeparator);
    const QString unit = reading ? QStringLiteral("mV") : plottedUnit(setting);
    // A linear channel with no unit shows the bare number.
    return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

QByteArray channelValueNumber(const ChannelSetting &setting, double value, bool reading)
{
    // The log's form: always a point, no unit, and an empty field for NaN.
    return std::isnan(value) ? QByteArray() : channelNumberText(setting, value, reading).toLatin1();
}

QString channelHeading(const ChannelSetting &setting)
{
    // Unlike plottedUnit, an unconverted channel gets its name alone, without "mV".
    const QString unit = setting.conversion.unitText();
    return unit.isEmpty() ? setting.name : setting.name + QStringLiteral(" (") + unit + QLatin1Char(')');
}

QStringList readingReadout(const ChannelSetting &setting, double reading, double value)
{
    QStringList lines{QStringLiteral("Lectura: %1").arg(formatGeneral(reading))};
    // An unconverted channel gets only the reading line, since its value is the same number.
    if (!setting.conversion.converts())
        return lines;
    if (std::isnan(value))
        lines << QStringLiteral("Valor: fuera de rango");
    else
        lines << QStringLiteral("Valor: %1 %2").arg(formatGeneral(value), setting.conversion.unitText());
    return lines;
}

QString plottedUnit(const ChannelSetting &setting)
{
    const ChannelConversion &c = setting.conversion;
    return c.converts() ? c.unitText() : QStringLiteral("mV");
}

QStringList plottedUnits(const ChannelSettings &channels, const std::array<bool, kChannelCount> &shown)
{
    QStringList units;
    for (size_t k = 0; k < size_t(kChannelCount); ++k) {
        const QString unit = plottedUnit(channels[k]);
        // A linear channel without a unit adds an empty entry.
        if (shown[k] && !units.contains(unit))
            units << unit;
    }
    return units;
}

QString unitsAxisTitle(const ChannelSettings &channels, const std::array<bool, kChannelCount> &shown)
{
    const QStringList units = plottedUnits(channels, shown);
    // Mixed units, such as "°C" and "mV", give "valor", and so does a single empty unit.
    return units.size() == 1 && !units.first().isEmpty() ? units.first() : QStringLiteral("valor");
}
