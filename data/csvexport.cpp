// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/csvexport.h"

#include <cmath>

// Works on bytes for the given separator: `say "hi"` becomes `"say ""hi"""`, while with ';' a text
// like "1,5 V" stays unquoted, as only the separator in use forces quotes.
QByteArray csvField(const QString &text, char separator)
{
    QByteArray f = text.toUtf8();
    // A text that a spreadsheet would run as a formula (a name typed as
    // "=cmd|...", "@SUM(...)") is shown as typed behind an apostrophe, which
    // every spreadsheet takes for "text".
    if (!f.isEmpty() && QByteArrayLiteral("=+-@\t\r").contains(f.front()))
        f.prepend('\'');
    // Tested after the apostrophe is added, so "=a,b" becomes `"'=a,b"`, with the apostrophe
    // inside the quotes.
    if (f.contains(separator) || f.contains('"') || f.contains('\r') || f.contains('\n')) {
        f.replace("\"", "\"\"");
        f = '"' + f + '"';
    }
    return f;
}

namespace {
// "fecha_hora" then "canal1" to "canal16"; with the default comma it is also the prefix
// isCsvHeading looks for.
QByteArray heading(char separator = ',')
{
    QByteArray h = "fecha_hora";
    for (int k = 1; k <= kChannelCount; ++k)
        h += separator + QByteArray("canal") + QByteArray::number(k);
    return h;
}

// How the two CSVs differ.
struct CsvDialect {
    char separator;
    // Touches only the added values: readings are whole numbers and have no decimal point.
    bool decimalComma;
    QByteArray (*time)(const SampleTime &);
};

// Qt's number formatting never follows the C library's locale; the decimal
// comma is put in here, and only here.
QByteArray csvNumber(double v, bool decimalComma)
{
    // Fifteen significant digits; with the comma, 21.5 is written "21,5".
    QByteArray n = QByteArray::number(v, 'g', 15);
    if (decimalComma)
        n.replace('.', ',');
    return n;
}

// Added headings go through csvField, as a channel's name may hold the separator, quotes or a
// leading "=".
QByteArray csvHeading(const AddedColumns &added, char sep)
{
    QByteArray out = heading(sep);
    for (const QString &h : added.headings)
        out += sep + csvField(h, sep);
    return out + "\r\n";
}

// `time` empty: the samples carry none.
void addCsvRow(QByteArray &out, const QByteArray &time, const ChannelReadings &readings, const ChannelSettings *channels,
               const AddedColumns &added, const CsvDialect &dialect)
{
    const char sep = dialect.separator;
    // Neither a time nor a number needs quoting.
    out += time;
    for (int reading : readings)
        out += sep + QByteArray::number(reading);
    // Without channel settings no added column is written, whatever `added` holds.
    if (channels) {
        for (double v : added.values(*channels, readings)) {
            out += sep;
            // A NaN leaves its field empty but keeps its separator, so every row has the heading's
            // column count.
            if (!std::isnan(v))
                out += csvNumber(v, dialect.decimalComma);
        }
    }
    out += "\r\n";
}

QByteArray csvOf(const Recording &recording, const ChannelSettings *channels, const CsvDialect &dialect)
{
    // Worked out once and shared by the heading and every row, so their column order agrees.
    const AddedColumns added = addedColumns(channels);
    QByteArray out = csvHeading(added, dialect.separator);
    const int samples = recording.sampleCount();
    out.reserve(out.size() + qsizetype(samples) * 120);
    // A recording without times gives each row an empty first field, so readings still start in
    // the second column.
    for (int i = 0; i < samples; ++i)
        addCsvRow(out, recording.hasTimes() ? dialect.time(recording.times.at(i)) : QByteArray(), recording.readings.at(i),
                  channels, added, dialect);
    return out;
}

QByteArray spanishTime(const SampleTime &t)
{
    return (t.dateText() + QLatin1Char(' ') + t.timeText()).toLatin1();
}

// Shared by the whole-file and the row-at-a-time Spanish writers, so both give the same bytes.
const CsvDialect kSpanish{';', true, spanishTime};

// A reading as csvText writes it: digits only, no sign, no leading zero.
int readingOfField(QStringView field)
{
    // Empty fields, more than ten characters and leading zeros are refused: "07" gives -1, "0"
    // gives 0.
    if (field.isEmpty() || field.size() > 10 || (field.size() > 1 && field.front() == QLatin1Char('0')))
        return -1;
    for (QChar c : field)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    // Ten digits can still exceed int: "9999999999" passes the digit check, but toInt fails and -1
    // comes back.
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok ? value : -1;
}
} // namespace

AddedColumns addedColumns(const ChannelSettings *channels)
{
    AddedColumns added;
    for (int k = 0; channels && k < kChannelCount; ++k) {
        const ChannelSetting &s = (*channels)[size_t(k)];
        if (s.conversion.converts()) {
            added.converted << k;
            added.headings << channelHeading(s);
        }
        if (s.conversion.kind == ChannelConversion::Kind::Thermocouple)
            added.junctions << k;
    }
    // Junction headings follow every converted heading, the same order values() appends the
    // numbers in.
    for (int k : std::as_const(added.junctions))
        added.headings << QStringLiteral("union fria canal %1 (°C)").arg(k + 1);
    return added;
}

QList<double> AddedColumns::values(const ChannelSettings &channels, const ChannelReadings &readings) const
{
    QList<double> out;
    if (converted.isEmpty())
        return out;
    const ChannelValues all = channelValues(channels, readings);
    for (int k : converted)
        out << all[size_t(k)];
    for (int k : junctions) {
        const ChannelConversion &c = channels[size_t(k)].conversion;
        // coldJunctionChannel counts from 1: 3 takes index 2's converted value; 0 or less takes
        // the fixed coldJunctionCelsius.
        out << (c.coldJunctionChannel > 0 ? all[size_t(c.coldJunctionChannel - 1)] : c.coldJunctionCelsius);
    }
    return out;
}

QByteArray csvText(const Recording &recording, const ChannelSettings *channels)
{
    return csvOf(recording, channels, {',', false, [](const SampleTime &t) { return t.isoText().toLatin1(); }});
}

QByteArray spanishCsvText(const Recording &recording, const ChannelSettings *channels)
{
    return "\xEF\xBB\xBF" + csvOf(recording, channels, kSpanish);
}

QByteArray spanishCsvHeading(const AddedColumns &added)
{
    // This heading, then rows from addSpanishCsvRow, gives the bytes spanishCsvText writes for the
    // same samples and times.
    return "\xEF\xBB\xBF" + csvHeading(added, kSpanish.separator);
}

void addSpanishCsvRow(QByteArray &out, const SampleTime *time, const ChannelReadings &readings,
                      const ChannelSettings *channels, const AddedColumns &added)
{
    addCsvRow(out, time ? spanishTime(*time) : QByteArray(), readings, channels, added, kSpanish);
}

bool isCsvHeading(QByteArrayView line)
{
    static const QByteArray ours = heading();
    // The byte after the prefix must be a comma or nothing: "canal160" is refused, added columns
    // pass.
    return line.startsWith(ours) && (line.size() == ours.size() || line.at(ours.size()) == ',');
}

bool parseCsvRow(QStringView line, std::optional<SampleTime> &time, ChannelReadings &readings)
{
    qsizetype pos = line.indexOf(QLatin1Char(','));
    if (pos < 0)
        return false;
    const QStringView stamp = line.left(pos);
    time.reset();
    // An empty stamp is accepted and leaves `time` empty; one that does not parse refuses the row.
    if (!stamp.isEmpty() && !(time = sampleTimeOfIso(stamp)))
        return false;
    for (int k = 0; k < kChannelCount; ++k) {
        const qsizetype from = pos + 1;
        pos = line.indexOf(QLatin1Char(','), from);
        const int reading = readingOfField(line.mid(from, pos < 0 ? -1 : pos - from));
        // Only the last channel may end the line; anything after it is ignored. On refusal
        // `readings` may already hold the channels read before.
        if (reading < 0 || (pos < 0 && k < kChannelCount - 1))
            return false;
        readings[size_t(k)] = reading;
    }
    return true;
}
