// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <clocale>
#include <cstdio>

FormatSettings &formatSettings()
{
    // One instance for the whole process, holding the struct's defaults until the load and apply
    // functions change it.
    static FormatSettings settings;
    return settings;
}

static QChar firstSeparator(const QString &format, QChar fallback)
{
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

void loadRegionalSeparators()
{
    const QLocale locale = QLocale::system();
    FormatSettings &s = formatSettings();
    s.dateSeparator = firstSeparator(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
    s.timeSeparator = firstSeparator(locale.timeFormat(QLocale::LongFormat), QLatin1Char(':'));
}

void applyNumberSeparators()
{
    FormatSettings &s = formatSettings();
    // Fixed values that do not depend on the system locale.
    s.decimalSeparator = QLatin1Char(',');
    s.thousandSeparator = QLatin1Char('.');
}

namespace {
// The application object sets the C library's locale from the environment;
// its numbers are put back to the C locale's right after, once for the
// process. Everything written for other programs goes through printf and
// strtod somewhere (ours, libxlsxwriter's), and must have the same bytes
// under any language. Qt formats its numbers through QLocale, never the C
// library's locale, so nothing of Qt's changes; messages and character
// classes stay the user's.
void useCNumbersInTheCLibrary()
{
    // Only LC_NUMERIC is reset, so the decimal point of printf and strtod is '.', while the other
    // categories keep the user's locale.
    std::setlocale(LC_NUMERIC, "C");
}
} // namespace
// Startup functions run once the application object is constructed, after it has set the C locale,
// so this reset is not overwritten.
Q_COREAPP_STARTUP_FUNCTION(useCNumbersInTheCLibrary)

void applyApplicationFormats()
{
    applyNumberSeparators();
    FormatSettings &s = formatSettings();
    s.longTimeFormat = QStringLiteral("hh:mm:ss");
    s.shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

QString formatPicture(double value, QStringView pattern)
{
    // Only '0' counts as a required integer digit, and '0' or '#' after the point each add a
    // decimal. For "##0.0" and 3.14159: one decimal, scale 10, scaled 31, whole "3", frac "1",
    // giving "3,1" with separator ','.
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QStringView intPart = point < 0 ? pattern : pattern.left(point);
    const QStringView fracPart = point < 0 ? QStringView() : pattern.mid(point + 1);
    const int minIntDigits = int(intPart.count(QLatin1Char('0')));
    const int decimals = int(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
    const int minDecimals = int(fracPart.count(QLatin1Char('0')));

    // Half away from zero, like the picture formatting users know.
    const double scale = std::pow(10.0, decimals);
    // `rounded` serves the large-value branch and the sign test.
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    QString whole, frac;
    const double scaled = std::round(std::fabs(value) * scale);
    // Below 1e15 the integer split is used, with unit = 10^decimals. Rounding is half away from
    // zero: 2.5 with pattern "0" gives 3, and -2.5 gives -3.
    if (scaled < 1e15) {
        // The digits of the rounded value as a whole number (printf gives the
        // same below 10^15): a readout is formatted at every frame.
        const qint64 n = qint64(scaled);
        const qint64 unit = qint64(scale);
        whole = QString::number(n / unit);
        if (decimals > 0)
            frac = QString::number(n % unit).rightJustified(decimals, QLatin1Char('0'));
    } else {
        // Large values go through printf of the already rounded value. The buffer leaves room for
        // the roughly 309 integer digits of the largest doubles.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
        const QString digits = QString::fromLatin1(buf);
        whole = digits.section(QLatin1Char('.'), 0, 0);
        frac = decimals > 0 ? digits.section(QLatin1Char('.'), 1, 1) : QString();
    }
    // Decimals past the '0' positions drop their trailing zeros: 1.5 with "0.0##" makes frac
    // "500", which is cut to "5", giving "1,5".
    while (frac.size() > minDecimals && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // With no required integer digit, a zero integer part vanishes: 0.5 with "#.##" gives ",5".
    if (whole == QLatin1String("0") && minIntDigits == 0)
        whole.clear();
    while (whole.size() < minIntDigits)
        whole.prepend(QLatin1Char('0'));

    QString out;
    // The sign is shown only when the rounded magnitude is not zero, so -0.04 with "0.0" gives
    // "0,0", not "-0,0".
    const bool negative = value < 0 && (rounded != 0.0);
    if (negative)
        out += QLatin1Char('-');
    out += whole;
    if (!frac.isEmpty()) {
        out += formatSettings().decimalSeparator;
        out += frac;
    }
    return out;
}

QString formatGeneral(double value)
{
    char buf[64];
    // With LC_NUMERIC at "C" this writes '.', which is then swapped for the settings' separator:
    // 0.1 gives "0,1" and 1e20 gives "1e+20".
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString out = QString::fromLatin1(buf);
    out.replace(QLatin1Char('.'), formatSettings().decimalSeparator);
    return out;
}

namespace {
// Expands a format of letter fields; `placeholder` stands for the regional separator.
template <typename Field>
QString expand(const QString &format, QChar placeholder, QChar separator, Field field)
{
    QString out;
    // A run of one letter in either case is one field with its length, so "hh:mm" yields h(2), the
    // separator, then m(2). Characters that are neither letters nor the placeholder are copied as
    // they are.
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == placeholder) {
            out += separator;
            ++i;
            continue;
        }
        if (c.isLetter()) {
            qsizetype j = i;
            while (j < format.size() && format.at(j).toLower() == c.toLower())
                ++j;
            out += field(c.toLower(), int(j - i));
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// "h", "m", "d": as few digits as needed; doubled, two.
QString numberField(int v, int len)
{
    // twoDigitText pads only below 10, so a length of two or more still writes 100 as "100".
    return len >= 2 ? twoDigitText(v) : QString::number(v);
}
} // namespace

QString formatTime(const QTime &time)
{
    const FormatSettings &s = formatSettings();
    return expand(s.longTimeFormat, QLatin1Char(':'), s.timeSeparator,
                  [&](QChar f, int len) -> QString {
                      if (f == QLatin1Char('h'))
                          return numberField(time.hour(), len);
                      if (f == QLatin1Char('m') || f == QLatin1Char('n'))
                          return numberField(time.minute(), len);
                      if (f == QLatin1Char('s'))
                          return numberField(time.second(), len);
                      // Any other letter is written back as its run, lower-cased.
                      return QString(len, f);
                  });
}

QString formatDate(const QDate &date)
{
    const FormatSettings &s = formatSettings();
    return expand(s.shortDateFormat, QLatin1Char('/'), s.dateSeparator,
                  [&](QChar f, int len) -> QString {
                      if (f == QLatin1Char('d'))
                          return numberField(date.day(), len);
                      if (f == QLatin1Char('m'))
                          return numberField(date.month(), len);
                      if (f == QLatin1Char('y'))
                          return len >= 4 ? QString::number(date.year()).rightJustified(4, QLatin1Char('0'))
                                          : twoDigitText(date.year() % 100);
                      return QString(len, f);
                  });
}

QString twoDigitText(int value)
{
    return value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

QString fourDigitYearText(int year)
{
    // 5 gives "2005", 10 gives "2010", and 123 gives "20123".
    return (year < 10 ? QStringLiteral("200") : QStringLiteral("20")) + QString::number(year);
}

int yearOfFourDigitText(QStringView text)
{
    // Accepts only the exact text fourDigitYearText would write: "2010" gives 10. The round trip
    // rejects "20005", "20+5" and " 2005"-style forms, and the length limit keeps the part read by
    // toInt short.
    if (!text.startsWith(QLatin1String("20")) || text.size() < 4 || text.size() > 12)
        return -1;
    bool ok = false;
    const int year = text.mid(2).toInt(&ok);
    return ok && year >= 0 && fourDigitYearText(year) == text ? year : -1;
}

namespace {
QString joined(std::initializer_list<QStringView> parts)
{
    QString out;
    // Appends the parts in order and adds no separators of its own.
    for (QStringView p : parts)
        out.append(p);
    return out;
}
} // namespace

QString joinDateText(QStringView day, QStringView month, QStringView year)
{
    return joined({day, u"/", month, u"/", year});
}

QString joinTimeText(QStringView hour, QStringView minute, QStringView second)
{
    return joined({hour, u":", minute, u":", second});
}

QString isoDateTimeText(QStringView year, QStringView month, QStringView day, QStringView hour, QStringView minute,
                        QStringView second)
{
    return joined({year, u"-", month, u"-", day, u"T", hour, u":", minute, u":", second});
}

QString readingText(int reading)
{
    // Everything below 10000, negatives included, is written plainly.
    if (reading < 10000)
        return QString::number(reading);
    char buf[32];
    // 12000 gives "1.200E+04", cut to mantissa "1.2" and exponent 4, then "1,2E4". 10000 becomes
    // "1E4", since the point is dropped with the zeros.
    std::snprintf(buf, sizeof buf, "%.3E", double(reading)); // e.g. 6.554E+04
    QString text = QString::fromLatin1(buf);
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    const int exponent = text.mid(e + 1).toInt();
    QString mantissa = text.left(e);
    while (mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    if (mantissa.endsWith(QLatin1Char('.')))
        mantissa.chop(1);
    mantissa.replace(QLatin1Char('.'), formatSettings().decimalSeparator);
    return mantissa + QLatin1Char('E') + QString::number(exponent);
}

int plainDigits(QStringView text)
{
    // Nine digits at most keep the value at or below 999999999, so the int cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return -1;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool hasShape(QStringView text, QLatin1StringView shape)
{
    if (text.size() != shape.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A 'd' in `shape` accepts any ASCII digit; every other position must match exactly.
        if (shape[i] == QLatin1Char('d') ? (c < u'0' || c > u'9') : c != shape[i])
            return false;
    }
    return true;
}

int readingOfText(QStringView text)
{
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qint64 value = 0;
    qsizetype i = 0;
    // The running value is held in qint64 and checked each digit, so anything above the int
    // maximum is refused before it can overflow.
    for (; i < text.size() && digit(text.at(i)); ++i) {
        value = 10 * value + (text.at(i).unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return -1;
    }
    if (i == 0)
        return -1;
    if (i == text.size())
        return int(value);
    // The exponent form: one digit, up to three decimals, "E", the exponent.
    if (i != 1)
        return -1;
    int decimals = 0;
    if (text.at(i) == QLatin1Char('.') || text.at(i) == QLatin1Char(',')) {
        // Up to three decimals are read. A fourth leaves a digit where 'E' is required, so
        // "1,2345E4" fails.
        for (++i; i < text.size() && digit(text.at(i)) && decimals < 3; ++i, ++decimals)
            value = 10 * value + (text.at(i).unicode() - u'0');
        if (decimals == 0)
            return -1;
    }
    if (i >= text.size() || text.at(i) != QLatin1Char('E'))
        return -1;
    const QStringView exponentText = text.mid(i + 1);
    // The exponent is one or two plain digits; a sign, as in "1E+4", is refused.
    if (exponentText.isEmpty() || exponentText.size() > 2)
        return -1;
    for (QChar c : exponentText)
        if (!digit(c))
            return -1;
    int shift = exponentText.toInt() - decimals;
    // A negative shift would leave a fraction: "1,234E2" has 3 decimals but exponent 2, so it is
    // rejected.
    if (shift < 0)
        return -1;
    for (; shift > 0; --shift) {
        value *= 10;
        if (value > std::numeric_limits<int>::max())
            return -1;
    }
    return int(value);
}
