// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/statistics.h"

#include "core/formats.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

// Rows are 1-based and clamped to the recording, so a range past either end or with firstRow above
// lastRow simply yields fewer rows or none; a channel with no rows keeps samples 0 and the zeros
// of value-initialisation. Minimum and maximum are of the raw readings; converted values are
// worked out per sample only when some channel needs them.
RecordingStatistics statisticsOf(const Recording &recording, int firstRow, int lastRow, const ChannelSettings *channels)
{
    RecordingStatistics out{};
    const int first = qMax(1, firstRow);
    // For example, firstRow 0 and lastRow 500 on a 300-sample recording read rows 1 to 300.
    const int last = qMin(lastRow, recording.sampleCount());
    // The sums are 64-bit so that many large int readings added together cannot overflow before
    // the mean is taken.
    std::array<qint64, kChannelCount> sums{};
    std::array<double, kChannelCount> valueSums{};
    // Values sample by sample only where a thermocouple or a limit needs them.
    const bool thermocouples = channels && std::any_of(channels->cbegin(), channels->cend(), [](const ChannelSetting &s) {
                                   return s.conversion.kind == ChannelConversion::Kind::Thermocouple || s.alarm.any();
                               });
    for (int row = first; row <= last; ++row) {
        const ChannelReadings &readings = recording.readings.at(row - 1);
        if (thermocouples) {
            const ChannelValues values = channelValues(*channels, readings);
            for (size_t k = 0; k < size_t(kChannelCount); ++k) {
                const double v = values[k];
                ChannelStatistics &s = out[k];
                const ChannelAlarm &a = (*channels)[k].alarm;
                // A bool adds 1 only when the limit is set and passed; a NaN value compares false,
                // so it is never counted above or below.
                s.samplesAbove += a.high && v > *a.high;
                s.samplesBelow += a.low && v < *a.low;
                // Only thermocouple channels keep converted extremes; a NaN (out of the
                // thermocouple's range) is skipped, so valueSamples can be fewer than samples.
                if ((*channels)[k].conversion.kind != ChannelConversion::Kind::Thermocouple || std::isnan(v))
                    continue;
                // The first counted value seeds both extremes, since the zero left by
                // initialisation could be lower or higher than every real value.
                s.valueMinimum = s.valueSamples == 0 ? v : std::min(s.valueMinimum, v);
                s.valueMaximum = s.valueSamples == 0 ? v : std::max(s.valueMaximum, v);
                ++s.valueSamples;
                valueSums[k] += v;
            }
        }
        for (int k = 0; k < kChannelCount; ++k) {
            ChannelStatistics &s = out[size_t(k)];
            const int v = readings[size_t(k)];
            // Strict comparisons keep the earliest row among equal extremes, so the reported time
            // is the first time the value was reached.
            if (s.samples == 0 || v < s.minimum) {
                s.minimum = v;
                s.minimumRow = row;
            }
            if (s.samples == 0 || v > s.maximum) {
                s.maximum = v;
                s.maximumRow = row;
            }
            ++s.samples;
            sums[size_t(k)] += v;
        }
    }
    for (int k = 0; k < kChannelCount; ++k) {
        ChannelStatistics &s = out[size_t(k)];
        // With no samples the mean stays 0 rather than dividing by zero.
        if (s.samples > 0)
            s.mean = double(sums[size_t(k)]) / s.samples;
        if (s.valueSamples > 0)
            s.valueMean = valueSums[size_t(k)] / s.valueSamples;
    }
    return out;
}

namespace {
// With the decimal mark the rest of the interface shows, so that a Spanish
// spreadsheet takes the copied table as numbers.
QString twoDecimals(double v)
{
    // For example, 3.14159 becomes "3.14" and then "3,14" when the interface's decimal separator
    // is a comma.
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), formatSettings().decimalSeparator);
}

TableCell timeOfRow(const Recording &recording, int row)
{
    // No times, or a row outside them, gives an empty cell; summaryStatisticsTable passes an empty
    // Recording, so its time columns are always blank.
    if (!recording.hasTimes() || row < 1 || row > recording.times.size())
        return QString();
    return recording.times.at(row - 1);
}
} // namespace

namespace {
// "2 h 05 min" for a number of samples at the recording's interval; empty
// without one.
QString coveredText(const Recording &recording, int samples)
{
    if (recording.intervalMinutes <= 0)
        return QString();
    // The product is 64-bit to avoid overflow; 25 samples at 5 minutes give 125 minutes, shown as
    // "2 h 05 min".
    const qint64 minutes = qint64(samples) * recording.intervalMinutes;
    return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

QList<TableRow> statisticsCells(const RecordingStatistics &statistics, const Recording &recording,
                                const ChannelSettings &channels)
{
    // The four alarm columns are added only when at least one channel has a limit, taking the
    // header from 11 to 15 columns.
    const bool limits = std::any_of(channels.cbegin(), channels.cend(), [](const ChannelSetting &s) {
        return s.alarm.high || s.alarm.low;
    });
    QList<TableRow> rows;
    rows << TableRow{QStringLiteral("Canal"),      QStringLiteral("Muestras"),
                     QStringLiteral("Mínimo"),     QStringLiteral("Fecha y hora del mínimo"),
                     QStringLiteral("Máximo"),     QStringLiteral("Fecha y hora del máximo"),
                     QStringLiteral("Media"),      QStringLiteral("Mínimo convertido"),
                     QStringLiteral("Máximo convertido"), QStringLiteral("Media convertida"),
                     QStringLiteral("Unidad")};
    if (limits)
        rows.first() << QStringLiteral("Muestras sobre la alarma alta") << QStringLiteral("Tiempo sobre la alta")
                     << QStringLiteral("Muestras bajo la alarma baja") << QStringLiteral("Tiempo bajo la baja");
    for (int k = 0; k < kChannelCount; ++k) {
        const ChannelStatistics &s = statistics[size_t(k)];
        const ChannelSetting &channel = channels[size_t(k)];
        // A channel without samples gets only its name and 0, leaving the rest of its row empty.
        TableRow row{channel.name, qint64(s.samples)};
        if (s.samples == 0) {
            rows << row;
            continue;
        }
        row << qint64(s.minimum) << timeOfRow(recording, s.minimumRow) << qint64(s.maximum)
            << timeOfRow(recording, s.maximumRow) << s.mean;
        const ChannelConversion &c = channel.conversion;
        if (c.kind == ChannelConversion::Kind::Thermocouple) {
            // With no in-range value, the text goes in the converted-minimum column and the other
            // two converted cells stay blank.
            if (s.valueSamples == 0)
                row << QStringLiteral("fuera de rango") << QString() << QString();
            else
                row << s.valueMinimum << s.valueMaximum << s.valueMean;
            row << c.unitText();
        } else if (c.converts()) {
            // A negative gain turns the smallest reading into the largest value.
            const double a = c.apply(s.minimum), b = c.apply(s.maximum);
            row << qMin(a, b) << qMax(a, b) << c.apply(s.mean) << c.unitText();
        }
        const ChannelAlarm &alarm = channel.alarm;
        if (alarm.high || alarm.low) {
            // Padding to the header's 11 columns keeps the alarm cells under their headings; a
            // channel without conversion has 7 cells and gets 4 blanks.
            while (row.size() < 11)
                row << QString();
            // A channel with only a high limit gets blank low cells, and the reverse.
            row << (alarm.high ? TableCell(qint64(s.samplesAbove)) : QString())
                << (alarm.high ? coveredText(recording, s.samplesAbove) : QString())
                << (alarm.low ? TableCell(qint64(s.samplesBelow)) : QString())
                << (alarm.low ? coveredText(recording, s.samplesBelow) : QString());
        }
        rows << row;
    }
    return rows;
}

QString tableCellText(const TableCell &cell)
{
    // The cell is tried as text, then as a whole number, then as a decimal; anything else is taken
    // as a sample time.
    if (const auto *text = std::get_if<QString>(&cell))
        return *text;
    if (const auto *whole = std::get_if<qint64>(&cell))
        return QString::number(*whole);
    if (const auto *value = std::get_if<double>(&cell))
        return twoDecimals(*value);
    const SampleTime &t = std::get<SampleTime>(cell);
    return t.dateText() + QLatin1Char(' ') + t.timeText();
}

QList<QStringList> statisticsTable(const RecordingStatistics &statistics, const Recording &recording,
                                   const ChannelSettings &channels)
{
    QList<QStringList> rows;
    for (const TableRow &cells : statisticsCells(statistics, recording, channels)) {
        QStringList row;
        for (const TableCell &cell : cells)
            row << tableCellText(cell);
        rows << row;
    }
    return rows;
}

QList<QStringList> summaryStatisticsTable(const BucketSummary &summary, const ChannelSettings &channels)
{
    RecordingStatistics statistics{};
    ChannelSettings withoutAlarms = channels;
    for (int k = 0; k < kChannelCount; ++k) {
        ChannelStatistics &s = statistics[size_t(k)];
        // The bucket count is capped at the int maximum because ChannelStatistics holds an int.
        s.samples = int(qMin<qint64>(summary.count, std::numeric_limits<int>::max()));
        s.minimum = summary.low[size_t(k)];
        s.maximum = summary.high[size_t(k)];
        s.mean = summary.mean[size_t(k)];
        const ChannelConversion &c = channels[size_t(k)].conversion;
        if (c.kind == ChannelConversion::Kind::Thermocouple) {
            // coldJunctionChannel is 1-based: 3 reads channels[2] and summary.mean[2] as the
            // cold-junction temperature, and 0 falls back to the fixed Celsius setting.
            const int junction = c.coldJunctionChannel;
            const double cold = junction > 0 ? channels[size_t(junction - 1)].conversion.apply(summary.mean[size_t(junction - 1)])
                                             : c.coldJunctionCelsius;
            s.valueMinimum = c.apply(s.minimum, cold);
            s.valueMaximum = c.apply(s.maximum, cold);
            s.valueMean = c.apply(s.mean, cold);
            // One NaN among the three marks the whole channel as out of range, and valueSamples 0
            // then makes the table show "fuera de rango".
            const bool inRange = !std::isnan(s.valueMinimum) && !std::isnan(s.valueMaximum) && !std::isnan(s.valueMean);
            s.valueSamples = inRange ? s.samples : 0;
        }
        // A summary has no per-sample counts above or below a limit, so the limits are cleared and
        // the alarm columns never appear.
        withoutAlarms[size_t(k)].alarm.high.reset();
        withoutAlarms[size_t(k)].alarm.low.reset();
    }
    return statisticsTable(statistics, Recording(), withoutAlarms);
}

QString summarySpanText(const BucketSummary &summary)
{
    const auto at = [](qint64 ms) {
        // fromMSecsSinceEpoch gives local time, so the span is shown on the PC's clock.
        return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    };
    return QStringLiteral("Lecturas del %1 al %2 (%3)").arg(at(summary.firstMs), at(summary.lastMs)).arg(summary.count);
}

QString tabSeparated(const QList<QStringList> &rows)
{
    QString out;
    // Cells are joined with tabs and every row, the last included, ends with a newline, the form a
    // spreadsheet paste expects.
    for (const QStringList &row : rows)
        out += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return out;
}
