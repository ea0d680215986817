// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sampletime.h"

#include "core/formats.h"

#include <QList>

#include <optional>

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

// The commonest form at once: every part two digits at `at`, the year
// after "20". What the general reading below gives, or nullopt when the
// text has another form.
std::optional<SampleTime> timeOfShape(QStringView text, QLatin1StringView shape, const int (&at)[6])
{
    if (!hasShape(text, shape))
        return std::nullopt;
    int p[6];
    for (int i = 0; i < 6; ++i)
        p[i] = plainDigits(text.mid(at[i], 2));
    return SampleTime{p[0], p[1], p[2], p[3], p[4], p[5]};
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
    // A live log has one a row: "2026-12-12T10:35:12".
    if (const auto t = timeOfShape(iso, QLatin1StringView("20dd-dd-ddTdd:dd:dd"), {2, 5, 8, 11, 14, 17}))
        return t;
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
