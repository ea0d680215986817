// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Process-wide number and date format settings, and the small formatters the
// application uses instead of QLocale (whose grouping and patterns differ).

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

struct FormatSettings {
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandSeparator = QLatin1Char(',');
    QString longTimeFormat = QStringLiteral("hh:mm:ss");
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    // Taken from the system's regional settings; the main window never changes them.
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
};

FormatSettings &formatSettings();

// Reads the regional date and time separators of the system locale.
void loadRegionalSeparators();

// The decimal separator "," and thousands separator ".", as the chart sets them.
void applyNumberSeparators();

// The values the main window sets on every activation: the separators, the
// long time and short date formats.
void applyApplicationFormats();

// Picture patterns such as "##00", "##0" or "##0.0": '0' a digit always
// written, '#' a digit written when significant, '.' the decimal separator.
QString formatPicture(double value, QStringView pattern);

// Shortest decimal form with up to 15 significant digits, the decimal
// separator of the settings, no grouping.
QString formatGeneral(double value);

// Time and date in the long time and short date formats: "hh" hours,
// "mm"/"nn" minutes after hours, "ss" seconds, "dd" day, "mm" month,
// "yyyy"/"yy" year; ':' and '/' stand for the regional separators.
QString formatTime(const QTime &time);
QString formatDate(const QDate &date);

// The logger's own date and time texts, whatever the regional settings: the
// grid's columns, the start boxes, the live frame's date and time.
// "05", "12", "100": a "0" in front below 10.
QString twoDigitText(int value);
// "2005", "2010": "200" or "20" in front of the two-digit year.
QString fourDigitYearText(int year);
// The two-digit year a four-digit year text names, or -1.
int yearOfFourDigitText(QStringView text);
// "DD/MM/YYYY" and "HH:MM:SS" from parts already written as text.
QString joinDateText(QStringView day, QStringView month, QStringView year);
QString joinTimeText(QStringView hour, QStringView minute, QStringView second);
// "YYYY-MM-DDTHH:MM:SS" (ISO 8601) from the same parts.
QString isoDateTimeText(QStringView year, QStringView month, QStringView day, QStringView hour, QStringView minute,
                        QStringView second);

// The value of one to nine digits "0" to "9" and nothing else, or -1.
int plainDigits(QStringView text);
// Whether `text` has `shape`'s length and characters: 'd' stands for a
// digit, any other character for itself ("dddd-dd-ddTdd:dd:dd").
bool hasShape(QStringView text, QLatin1StringView shape);

// A channel reading as the grid shows it: plain decimal, or exponent form with
// four significant digits and the settings' decimal separator from 10000 on.
QString readingText(int reading);
// The reading such a text stands for (either decimal mark), or -1 when the
// text is neither form. The exponent form keeps only its four digits.
int readingOfText(QStringView text);
