// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sampletime.h"

#include "core/formats.h"

#include <QList>

namespace {
// A part written by twoDigitText: two or more digits.
int partOf(QStringView text)
{
    if (text.size() < 2 || text.size() > 9)
        return -1;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    const int value = text.toInt();
    return twoDigitText(value) == text ? value : -1;
}

// Parts in the order given, each checked; the year last as four-digit text.
std::optional<SampleTime> timeOfParts(QStringView year, QStringView month, QStringView day, QStringView hour,
                                      QStringView minute, QStringView second)
{
    const SampleTime t{yearOfFourDigitText(year), partOf(month), partOf(day), partOf(hour), partOf(minute), partOf(second)};
    if (t.year < 0 || t.month < 0 || t.day < 0 || t.hour < 0 || t.minute < 0 || t.second < 0)
        return std::nullopt;
    return t;
}
} // namespace

std::optional<SampleTime> sampleTimeOfTexts(QStringView date, QStringView time)
{
    const QList<QStringView> d = date.split(QLatin1Char('/'));
    const QList<QStringView> t = time.split(QLatin1Char(':'));
    if (d.size() != 3 || t.size() != 3)
        return std::nullopt;
    return timeOfParts(d[2], d[1], d[0], t[0], t[1], t[2]);
}

std::optional<SampleTime> sampleTimeOfIso(QStringView iso)
{
    const qsizetype at = iso.indexOf(QLatin1Char('T'));
    if (at < 0)
        return std::nullopt;
    const QList<QStringView> d = iso.left(at).split(QLatin1Char('-'));
    const QList<QStringView> t = iso.mid(at + 1).split(QLatin1Char(':'));
    if (d.size() != 3 || t.size() != 3)
        return std::nullopt;
    return timeOfParts(d[0], d[1], d[2], t[0], t[1], t[2]);
}

QString SampleTime::dateText() const
{
    return joinDateText(twoDigitText(day), twoDigitText(month), fourDigitYearText(year));
}

QString SampleTime::timeText() const
{
    return joinTimeText(twoDigitText(hour), twoDigitText(minute), twoDigitText(second));
}

QString SampleTime::isoText() const
{
    return isoDateTimeText(fourDigitYearText(year), twoDigitText(month), twoDigitText(day), twoDigitText(hour),
                           twoDigitText(minute), twoDigitText(second));
}

QDateTime SampleTime::dateTime() const
{
    const QDate date(2000 + year, month, day);
    const QTime time(hour, minute, second);
    if (year > 99 || !date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}
