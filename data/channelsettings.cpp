// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/channelsettings.h"

#include "core/formats.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {
const QString kNone = QStringLiteral("ninguna");
const QString kLm35 = QStringLiteral("lm35");
const QString kLinear = QStringLiteral("lineal");

QString defaultName(int channel)
{
    return QStringLiteral("CANAL%1").arg(channel);
}

// A number as typed: "." or "," as the decimal mark, finite.
bool numberOf(const QString &text, double &value, QString &why)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    value = t.toDouble(&ok);
    if (!ok) {
        why = QStringLiteral("\"%1\" no es un número").arg(text);
        return false;
    }
    if (!std::isfinite(value)) {
        why = QStringLiteral("\"%1\" no es un número finito").arg(text);
        return false;
    }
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
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}
} // namespace

double ChannelConversion::apply(double reading) const
{
    switch (kind) {
    case Kind::Lm35:
        return reading / 10.0; // 10 mV per °C
    case Kind::Linear:
        return gain * reading + offset;
    case Kind::None:
        break;
    }
    return reading;
}

QString ChannelConversion::unitText() const
{
    switch (kind) {
    case Kind::Lm35:
        return QStringLiteral("°C");
    case Kind::Linear:
        return unit;
    case Kind::None:
        break;
    }
    return QString();
}

ChannelSettings defaultChannelSettings()
{
    ChannelSettings channels;
    for (int k = 1; k <= kChannelCount; ++k)
        channels[size_t(k - 1)].name = defaultName(k);
    return channels;
}

ChannelSetting channelSettingOf(int channel, const ChannelFields &fields, QStringList *problems)
{
    ChannelSetting s;
    s.name = fields.name.trimmed().isEmpty() ? defaultName(channel) : fields.name.trimmed();
    bool bad = false;
    auto complain = [&](const QString &field, const QString &why) {
        bad = true;
        if (problems)
            problems->append(QStringLiteral("Canal %1, %2: %3. El canal queda \"Sin convertir\".").arg(channel).arg(field, why));
    };
    if (s.name.size() > kChannelNameLimit)
        complain(QStringLiteral("nombre"), QStringLiteral("tiene más de %1 caracteres").arg(kChannelNameLimit));
    else if (std::any_of(s.name.begin(), s.name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        complain(QStringLiteral("nombre"), QStringLiteral("tiene caracteres de control"));
    if (bad)
        s.name = defaultName(channel);

    const QString kind = fields.conversion.trimmed().toLower();
    if (kind.isEmpty() || kind == kNone)
        return s;
    if (kind == kLm35) {
        if (!bad)
            s.conversion.kind = ChannelConversion::Kind::Lm35;
        return s;
    }
    if (kind != kLinear) {
        complain(QStringLiteral("conversión"), QStringLiteral("\"%1\" no es ninguna, lm35 ni lineal").arg(fields.conversion));
        return s;
    }
    ChannelConversion c;
    c.kind = ChannelConversion::Kind::Linear;
    QString why;
    if (!numberOf(fields.gain, c.gain, why))
        complain(QStringLiteral("ganancia"), why);
    else if (c.gain == 0)
        complain(QStringLiteral("ganancia"), QStringLiteral("no puede ser 0"));
    if (!fields.offset.trimmed().isEmpty() && !numberOf(fields.offset, c.offset, why))
        complain(QStringLiteral("desplazamiento"), why);
    c.unit = fields.unit.trimmed();
    if (c.unit.size() > kChannelUnitLimit)
        complain(QStringLiteral("unidad"), QStringLiteral("tiene más de %1 caracteres").arg(kChannelUnitLimit));
    else if (std::any_of(c.unit.begin(), c.unit.end(), [](QChar ch) { return ch.category() == QChar::Other_Control; }))
        complain(QStringLiteral("unidad"), QStringLiteral("tiene caracteres de control"));
    if (!bad)
        s.conversion = c;
    return s;
}

ChannelFields fieldsOf(const ChannelSetting &setting)
{
    ChannelFields f;
    f.name = setting.name;
    const ChannelConversion &c = setting.conversion;
    f.conversion = c.kind == ChannelConversion::Kind::Lm35 ? kLm35 : c.kind == ChannelConversion::Kind::Linear ? kLinear : kNone;
    if (c.kind == ChannelConversion::Kind::Linear) {
        f.gain = numberText(c.gain);
        f.offset = numberText(c.offset);
        f.unit = c.unit;
    }
    return f;
}

ChannelSettings readChannelSettings(QSettings &settings, QStringList *problems)
{
    ChannelSettings channels;
    settings.beginGroup(QStringLiteral("canales"));
    for (int k = 1; k <= kChannelCount; ++k) {
        const QString key = QString::number(k) + QLatin1Char('/');
        ChannelFields f;
        f.name = textOf(settings.value(key + QStringLiteral("nombre")));
        f.conversion = textOf(settings.value(key + QStringLiteral("conversion")));
        f.gain = textOf(settings.value(key + QStringLiteral("ganancia")));
        f.offset = textOf(settings.value(key + QStringLiteral("desplazamiento")));
        f.unit = textOf(settings.value(key + QStringLiteral("unidad")));
        channels[size_t(k - 1)] = channelSettingOf(k, f, problems);
    }
    settings.endGroup();
    return channels;
}

void writeChannelSettings(QSettings &settings, const ChannelSettings &channels)
{
    settings.beginGroup(QStringLiteral("canales"));
    for (int k = 1; k <= kChannelCount; ++k) {
        const QString key = QString::number(k) + QLatin1Char('/');
        const ChannelFields f = fieldsOf(channels[size_t(k - 1)]);
        settings.setValue(key + QStringLiteral("nombre"), f.name);
        settings.setValue(key + QStringLiteral("conversion"), f.conversion);
        for (const auto &[name, value] : {std::pair{QStringLiteral("ganancia"), f.gain},
                                          std::pair{QStringLiteral("desplazamiento"), f.offset},
                                          std::pair{QStringLiteral("unidad"), f.unit}}) {
            if (value.isEmpty())
                settings.remove(key + name);
            else
                settings.setValue(key + name, value);
        }
    }
    settings.endGroup();
}

QString channelHeading(const ChannelSetting &setting)
{
    const QString unit = setting.conversion.unitText();
    return unit.isEmpty() ? setting.name : setting.name + QStringLiteral(" (") + unit + QLatin1Char(')');
}

QStringList readingReadout(const ChannelSetting &setting, double reading)
{
    QStringList lines{QStringLiteral("Lectura: %1").arg(formatGeneral(reading))};
    if (setting.conversion.converts())
        lines << QStringLiteral("Valor: %1 %2").arg(formatGeneral(setting.conversion.apply(reading)), setting.conversion.unitText());
    return lines;
}

QString unitsAxisTitle(const ChannelSettings &channels, const std::array<bool, kChannelCount> &shown)
{
    QStringList units;
    for (size_t k = 0; k < size_t(kChannelCount); ++k) {
        if (!shown[k])
            continue;
        const ChannelConversion &c = channels[k].conversion;
        const QString unit = c.converts() ? c.unitText() : QStringLiteral("mV");
        if (!units.contains(unit))
            units << unit;
    }
    return units.size() == 1 && !units.first().isEmpty() ? units.first() : QStringLiteral("valor");
}
