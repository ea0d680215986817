// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/livelog.h"

#include "core/formats.h"
#include "data/alarmstates.h"
#include "data/archive.h"

#include <QDir>
#include <QStringList>

#include <charconv>
#include <optional>

namespace {
// The older heading, written before the alarms' column. Channels are numbered from 1 in it.
QByteArray headingBeforeAlarms()
{
    QByteArray h = "fecha_hora_pc,fecha_hora_registrador";
    for (int k = 1; k <= kChannelCount; ++k)
        h += ",canal" + QByteArray::number(k);
    return h + ",bateria,memoria";
}
} // namespace

QByteArray liveLogHeading()
{
    return headingBeforeAlarms() + ",alarmas";
}

bool isLiveLogHeading(QByteArrayView line)
{
    // Both headings are built once, and lines are compared byte for byte, so the caller trims the
    // line ending beforehand.
    static const QByteArray now = liveLogHeading(), before = headingBeforeAlarms();
    return line == now || line == before;
}

Problem notALiveLog(const QString &path)
{
    return Problem::said(QStringLiteral("\"%1\" no es una grabación en vivo: ábralo con \"Abrir descarga o archivo\".")
                             .arg(QDir::toNativeSeparators(path)));
}

QByteArray liveRowText(const LiveRow &row)
{
    // Digit by digit into one buffer: a row is written at every frame. The
    // fields are those of isoDateTimeText, fourDigitYearText and twoDigitText.
    char buffer[512];
    char *out = buffer;
    char *const end = buffer + sizeof buffer;
    // std::to_chars writes no terminator. `out` moves to just past the digits written.
    const auto number = [&](qint64 value) { out = std::to_chars(out, end, value).ptr; };
    // Pads one-digit values: 7 is written "07". Values of 100 or more are written with all their
    // digits.
    const auto twoDigits = [&](int value) {
        if (value < 10)
            *out++ = '0';
        number(value);
    };
    // Writes "-MM-DDTHH:MM:SS"; the year comes before it and is written separately.
    const auto dateTime = [&](int month, int day, int hour, int minute, int second) {
        *out++ = '-';
        twoDigits(month);
        *out++ = '-';
        twoDigits(day);
        *out++ = 'T';
        twoDigits(hour);
        *out++ = ':';
        twoDigits(minute);
        *out++ = ':';
        twoDigits(second);
    };
    const QDate day = row.pcTime.date();
    const QTime time = row.pcTime.time();
    // The PC's year is written in full, for example "2026".
    number(day.year());
    dateTime(day.month(), day.day(), time.hour(), time.minute(), time.second());
    *out++ = ',';
    const SampleTime &logger = row.loggerTime;
    *out++ = '2';
    *out++ = '0';
    twoDigits(logger.year);
    dateTime(logger.month, logger.day, logger.hour, logger.minute, logger.second);
    for (int reading : row.readings) {
        *out++ = ',';
        number(reading);
    }
    *out++ = ',';
    // The buffer holds the times and readings. Battery and memory are added afterwards with up to
    // 15 significant digits, so 3.6 is written "3.6".
    QByteArray text(buffer, out - buffer);
    text += QByteArray::number(row.battery, 'g', 15) + ',' + QByteArray::number(row.memory, 'g', 15) + ','
        + row.alarms + "\r\n";
    return text;
}

QString liveLogFileName(const QDateTime &connected)
{
    return QStringLiteral("en-vivo-%1.csv").arg(archiveStamp(connected));
}

namespace {
// The forms liveRowText writes, read without the general conversions (a
// file holds a row a second); anything else is read by those, as before.

// Digits, then a point and digits or not, up to 30 characters.
std::optional<double> plainDecimal(QStringView f)
{
    char buffer[32];
    if (f.isEmpty() || f.size() > 30)
        return std::nullopt;
    bool point = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const char16_t c = f[i].unicode();
        // A point is accepted once, and never first or last. "12.5" passes, while ".5", "5." and
        // "1.2.3" return nullopt and are left to the general conversion.
        if (c == u'.' && !point && i > 0 && i + 1 < f.size())
            point = true;
        else if (c < u'0' || c > u'9')
            return std::nullopt;
        buffer[i] = char(c);
    }
    double v = 0;
    // std::from_chars reads the same way whatever the locale.
    if (std::from_chars(buffer, buffer + f.size(), v).ec != std::errc())
        return std::nullopt;
    return v;
}

// "2026-12-12T10:35:12" with a four-digit year, an existing date and an hour
// below 24.
bool plainDateTime(QStringView f, QDate &date, QTime &time)
{
    // Any text of another shape, or with a date or hour that does not exist, makes the caller fall
    // back to Qt's general ISO reading.
    if (!hasShape(f, QLatin1StringView("dddd-dd-ddTdd:dd:dd")))
        return false;
    const auto at = [&](int i, int n) { return plainDigits(f.mid(i, n)); };
    date = QDate(at(0, 4), at(5, 2), at(8, 2));
    time = QTime(at(11, 2), at(14, 2), at(17, 2));
    return date.isValid() && time.isValid();
}
} // namespace

bool parseLiveRow(QStringView line, LiveRow &row, LocalTimeReader *zone)
{
    // The fields before the alarms: the PC time, the logger time, one per channel, then battery
    // and memory.
    constexpr qsizetype before = 2 + kChannelCount + 2;
    // Split at the commas into at most the fields a row has.
    std::array<QStringView, before + 1> fields;
    qsizetype count = 0, from = 0;
    // The loop goes one place past the end, so the field after the last comma is also taken. A
    // line with more fields than the newer form is refused as soon as the extra comma is found.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != u',')
            continue;
        if (count == qsizetype(fields.size()))
            return false;
        fields[size_t(count++)] = line.mid(from, i - from);
        from = i + 1;
    }
    if (count != before && count != before + 1)
        return false;
    // Cleared so that an older-form row, which has no alarms, never keeps the alarms of a row
    // parsed earlier into the same LiveRow.
    row.alarms.clear();
    if (count > before) {
        // The alarms' text is only checked by parsing it; the row keeps the raw text and discards
        // the states.
        row.alarms = fields[before].toLatin1();
        std::array<AlarmState, kChannelCount> states;
        if (!parseAlarmStates(row.alarms, states))
            return false;
    }
    QDate date;
    QTime time;
    if (!plainDateTime(fields[0], date, time))
        row.pcTime = QDateTime::fromString(fields[0].toString(), Qt::ISODate);
    else
        row.pcTime = zone ? zone->at(date, time) : QDateTime(date, time);
    const std::optional<SampleTime> logger = sampleTimeOfIso(fields[1]);
    if (!row.pcTime.isValid() || !logger)
        return false;
    row.loggerTime = *logger;
    for (int k = 0; k < kChannelCount; ++k) {
        const QStringView f = fields[2 + k];
        int v = plainDigits(f);
        if (v < 0) {
            bool ok = false;
            v = f.toInt(&ok);
            // The fallback refuses negative values and a leading '+', so "-1" and "+5" make the
            // whole row fail.
            if (!ok || v < 0 || f.startsWith(QLatin1Char('+')))
                return false;
        }
        row.readings[size_t(k)] = v;
    }
    const auto decimal = [](QStringView f, double &value) {
        if (const std::optional<double> v = plainDecimal(f)) {
            value = *v;
            return true;
        }
        bool ok = false;
        value = f.toDouble(&ok);
        return ok;
    };
    // Battery follows the channels and memory follows battery.
    return decimal(fields[2 + kChannelCount], row.battery) && decimal(fields[3 + kChannelCount], row.memory);
}

void LiveLog::begin(const QDateTime &connected)
{
    // Closes any earlier connection's file. No file exists until the first row is added.
    end();
    m_failed = false;
    m_name = liveLogFileName(connected);
}

Problem LiveLog::add(const LiveRow &row)
{
    // Once a write has failed, later rows are dropped without a problem until begin is called
    // again, so a failure is reported only once.
    if (m_name.isEmpty() || m_failed)
        return {};
    int error = 0;
    if (!m_file.holdsFile()) {
        // The path is set before the folder is made, so that a failure to make the folder still
        // names a file; createFree may then change the path to a free name.
        m_path = QDir(m_folder).filePath(m_name);
        error = makeFolder(m_folder);
        // Another instance's recording of the same second takes the next name.
        if (!error)
            error = m_file.createFree(m_folder, m_name, &m_path);
        if (!error) {
            // The heading is written only when the file has just been created.
            const QByteArray heading = liveLogHeading() + "\r\n";
            error = m_file.appendBytes(heading.constData(), heading.size());
        }
    }
    if (!error) {
        const QByteArray text = liveRowText(row);
        error = m_file.appendBytes(text.constData(), text.size());
    }
    if (!error)
        return {};
    m_failed = true;
    // Releases the file, so the next begin starts afresh.
    m_file.release();
    return Problem::onFile(QStringLiteral("No se pudo seguir grabando las lecturas en vivo en"), m_path,
                           systemReason(error), error)
        .withLine(QStringLiteral("La grabación se detuvo; las lecturas se siguen mostrando."));
}

void LiveLog::end()
{
    // m_failed is left as it is; isRecording is false anyway, because the name is cleared.
    m_file.release();
    m_name.clear();
    m_path.clear();
}
