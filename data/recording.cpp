// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/recording.h"

#include "core/errors.h"
#include "data/downloadlines.h"
#include "data/dump.h"

namespace {
// Rows shown of a dump of `lines` lines.
int rowsOfLines(int lines, Recording::Form form)
{
    // A dump that ended early hides only its header line. A whole dump also hides the closing row
    // and the end marker's line: 10 lines show 7 rows. A negative result is clamped to 0.
    return qMax(0, form == Recording::Form::EndedEarly ? lines - 1 : lines - 3);
}
} // namespace

int dumpRowCount(const QString &dump, Recording::Form form)
{
    DownloadLineReader reader(dump);
    QString line;
    // Only moves the reader forward; lineNumber then gives how many lines it read.
    while (reader.next(line)) {
    }
    return rowsOfLines(int(reader.lineNumber()), form);
}

Recording decodeDump(const QString &dump, Recording::Form form, DumpMemory &memory)
{
    const QStringList lines = downloadLines(dump);
    const int n = int(lines.size());
    Recording r;
    r.form = form;
    // A whole dump ends with the closing row and the end marker's line.
    const int lastRecord = form == Recording::Form::EndedEarly ? n - 1 : n - 2;
    r.rowCount = rowsOfLines(n, form);
    try {
        // An empty dump passes an empty view. A header that fails to decode throws, so hasStart
        // stays false.
        const DumpHeader h = decodeDumpHeader(lines.isEmpty() ? QStringView() : QStringView(lines.first()));
        r.hasStart = true;
        r.start = SampleTime{h.year, h.month, h.day, h.hour, h.minute, h.second};
        const QString rate = rateText(h.rateCode);
        if (!rate.isEmpty())
            memory.rateText = rate; // other codes keep the rate of an earlier opening
        r.rateText = memory.rateText;
        r.intervalMinutes = intervalOfRateText(r.rateText);
        // Times are made only when the rate names a positive interval; otherwise times stays
        // empty.
        if (r.intervalMinutes > 0)
            r.times = generateStamps(r.start, r.intervalMinutes, r.rowCount, memory.calendar);
        r.readings.reserve(qMax(0, lastRecord));
        // The first record that throws stops decoding. Readings keep what decoded before it, and
        // damage records why.
        for (int i = 1; i <= lastRecord; ++i)
            r.readings.append(decodeDumpRecord(lines.at(i)));
    } catch (const AppError &e) {
        r.damage = e.problem();
    }
    return r;
}

QString timeSpanText(const Recording &recording)
{
    return timeSpanText(recording, 0, recording.sampleCount() - 1);
}

QString timeSpanText(const Recording &recording, int first, int last)
{
    // Clamped to samples that have both readings and times. With 7 samples and 5 times, last is at
    // most 4.
    last = qMin(last, int(qMin<qsizetype>(recording.sampleCount(), recording.times.size())) - 1);
    // Returns empty when there are no times or the range is empty.
    if (!recording.hasTimes() || first < 0 || first > last)
        return QString();
    const SampleTime &from = recording.times.at(first);
    const SampleTime &to = recording.times.at(last);
    return from.dateText() + QLatin1Char(' ') + from.timeText() + QStringLiteral(" - ") + to.dateText()
        + QLatin1Char(' ') + to.timeText();
}
