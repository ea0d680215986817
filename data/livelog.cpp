// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/livelog.h"

#include "core/formats.h"
#include "data/alarmstates.h"
#include "data/archive.h"

#include <QDir>
#include <QStringList>

#include <charconv>

namespace {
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
    static const QByteArray now = liveLogHeading(), before = headingBeforeAlarms();
    return line == now || line == before;
}

QByteArray liveRowText(const LiveRow &row)
{
    // Digit by digit into one buffer: a row is written at every frame. The
    // fields are those of isoDateTimeText, fourDigitYearText and twoDigitText.
    char buffer[512];
    char *out = buffer;
    char *const end = buffer + sizeof buffer;
    const auto number = [&](qint64 value) { out = std::to_chars(out, end, value).ptr; };
    const auto twoDigits = [&](int value) {
        if (value < 10)
            *out++ = '0';
        number(value);
    };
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
    QByteArray text(buffer, out - buffer);
    text += QByteArray::number(row.battery, 'g', 15) + ',' + QByteArray::number(row.memory, 'g', 15) + ','
        + row.alarms + "\r\n";
    return text;
}

QString liveLogFileName(const QDateTime &connected)
{
    return QStringLiteral("en-vivo-%1.csv").arg(archiveStamp(connected));
}

bool parseLiveRow(QStringView line, LiveRow &row)
{
    const QList<QStringView> fields = line.split(QLatin1Char(','));
    const qsizetype before = 2 + kChannelCount + 2;
    if (fields.size() != before && fields.size() != before + 1)
        return false;
    row.alarms.clear();
    if (fields.size() > before) {
        row.alarms = fields[before].toLatin1();
        std::array<AlarmState, kChannelCount> states;
        if (!parseAlarmStates(row.alarms, states))
            return false;
    }
    row.pcTime = QDateTime::fromString(fields[0].toString(), Qt::ISODate);
    const std::optional<SampleTime> logger = sampleTimeOfIso(fields[1]);
    if (!row.pcTime.isValid() || !logger)
        return false;
    row.loggerTime = *logger;
    for (int k = 0; k < kChannelCount; ++k) {
        const QStringView f = fields[2 + k];
        bool ok = false;
        const int v = f.toInt(&ok);
        if (!ok || v < 0 || f.startsWith(QLatin1Char('+')))
            return false;
        row.readings[size_t(k)] = v;
    }
    bool batteryOk = false, memoryOk = false;
    row.battery = fields[2 + kChannelCount].toDouble(&batteryOk);
    row.memory = fields[3 + kChannelCount].toDouble(&memoryOk);
    return batteryOk && memoryOk;
}

void LiveLog::begin(const QDateTime &connected)
{
    end();
    m_failed = false;
    m_name = liveLogFileName(connected);
}

QString LiveLog::add(const LiveRow &row)
{
    if (m_name.isEmpty() || m_failed)
        return QString();
    int error = 0;
    if (!m_file.holdsFile()) {
        m_path = QDir(m_folder).filePath(m_name);
        error = makeFolder(m_folder);
        // Another instance's recording of the same second takes the next name.
        if (!error)
            error = m_file.createFree(m_folder, m_name, &m_path);
        if (!error) {
            const QByteArray heading = liveLogHeading() + "\r\n";
            error = m_file.appendBytes(heading.constData(), heading.size());
        }
    }
    if (!error) {
        const QByteArray text = liveRowText(row);
        error = m_file.appendBytes(text.constData(), text.size());
    }
    if (!error)
        return QString();
    m_failed = true;
    m_file.release();
    return fileFailure(QStringLiteral("No se pudo seguir grabando las lecturas en vivo en"), m_path, systemReason(error))
        + QStringLiteral("\nLa grabación se detuvo; las lecturas se siguen mostrando.");
}

void LiveLog::end()
{
    m_file.release();
    m_name.clear();
    m_path.clear();
}
