// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/csvexport.h"

#include <cmath>

QByteArray csvField(const QString &text)
{
    QByteArray f = text.toUtf8();
    if (f.contains(',') || f.contains('"') || f.contains('\r') || f.contains('\n')) {
        f.replace("\"", "\"\"");
        f = '"' + f + '"';
    }
    return f;
}

namespace {
QByteArray heading()
{
    QByteArray h = "fecha_hora";
    for (int k = 1; k <= kChannelCount; ++k)
        h += ",canal" + QByteArray::number(k);
    return h;
}

// A reading as csvText writes it: digits only, no sign, no leading zero.
int readingOfField(QStringView field)
{
    if (field.isEmpty() || field.size() > 10 || (field.size() > 1 && field.front() == QLatin1Char('0')))
        return -1;
    for (QChar c : field)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok ? value : -1;
}
} // namespace

QByteArray csvText(const Recording &recording, const ChannelSettings *channels)
{
    QList<int> converted; // indices of the channels with a column of their own
    QList<int> junctions; // indices of the thermocouples
    QByteArray out = heading();
    for (int k = 0; channels && k < kChannelCount; ++k) {
        const ChannelSetting &s = (*channels)[size_t(k)];
        if (s.conversion.converts()) {
            converted << k;
            out += ',' + csvField(channelHeading(s));
        }
        if (s.conversion.kind == ChannelConversion::Kind::Thermocouple)
            junctions << k;
    }
    for (int k : std::as_const(junctions))
        out += ",union fria canal " + QByteArray::number(k + 1) + " (\xc2\xb0" "C)";
    out += "\r\n";
    const int samples = recording.sampleCount();
    out.reserve(out.size() + qsizetype(samples) * 120);
    for (int i = 0; i < samples; ++i) {
        // Neither the ISO text nor a number needs quoting.
        if (recording.hasTimes())
            out += recording.times.at(i).isoText().toLatin1();
        const ChannelReadings &readings = recording.readings.at(i);
        for (int reading : readings)
            out += ',' + QByteArray::number(reading);
        if (!converted.isEmpty()) {
            const ChannelValues values = channelValues(*channels, readings);
            auto number = [&out](double v) {
                out += ',';
                if (!std::isnan(v))
                    out += QByteArray::number(v, 'g', 15);
            };
            for (int k : std::as_const(converted))
                number(values[size_t(k)]);
            for (int k : std::as_const(junctions)) {
                const ChannelConversion &c = (*channels)[size_t(k)].conversion;
                number(c.coldJunctionChannel > 0 ? values[size_t(c.coldJunctionChannel - 1)] : c.coldJunctionCelsius);
            }
        }
        out += "\r\n";
    }
    return out;
}

bool isCsvHeading(QByteArrayView line)
{
    static const QByteArray ours = heading();
    return line.startsWith(ours) && (line.size() == ours.size() || line.at(ours.size()) == ',');
}

bool parseCsvRow(QStringView line, std::optional<SampleTime> &time, ChannelReadings &readings)
{
    qsizetype pos = line.indexOf(QLatin1Char(','));
    if (pos < 0)
        return false;
    const QStringView stamp = line.left(pos);
    time.reset();
    if (!stamp.isEmpty() && !(time = sampleTimeOfIso(stamp)))
        return false;
    for (int k = 0; k < kChannelCount; ++k) {
        const qsizetype from = pos + 1;
        pos = line.indexOf(QLatin1Char(','), from);
        const int reading = readingOfField(line.mid(from, pos < 0 ? -1 : pos - from));
        if (reading < 0 || (pos < 0 && k < kChannelCount - 1))
            return false;
        readings[size_t(k)] = reading;
    }
    return true;
}
