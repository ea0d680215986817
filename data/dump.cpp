// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/dump.h"

#include "core/errors.h"

namespace {
// The digit at position pos (from 1); a line too short raises the same error.
int digitAt(QStringView line, int pos)
{
    if (pos > line.size())
        throw AppError(QStringLiteral("'' is not a valid integer value"));
    const Outcome<int> digit = digitValue(line.at(pos - 1));
    if (!digit)
        throw AppError(digit.problem());
    return *digit;
}

int twoDigits(QStringView line, int pos)
{
    const int tens = digitAt(line, pos);
    return 10 * tens + digitAt(line, pos + 1);
}

// A reading from its six digits: the high byte's three, then the low byte's.
int readingOf(const int *d)
{
    return (100 * d[0] + 10 * d[1] + d[2]) * 256 + 100 * d[3] + 10 * d[4] + d[5];
}
} // namespace

DumpHeader decodeDumpHeader(QStringView line)
{
    DumpHeader h;
    h.year = twoDigits(line, 2);
    h.month = twoDigits(line, 5);
    h.day = twoDigits(line, 8);
    h.second = twoDigits(line, 11);
    h.minute = twoDigits(line, 14);
    h.hour = twoDigits(line, 17);
    h.rateCode = digitAt(line, 21);
    return h;
}

ChannelReadings decodeDumpRecord(QStringView line)
{
    ChannelReadings readings{};
    int digits[6 * kChannelCount];
    if (allDigits(line, 6 * kChannelCount, digits)) {
        for (int k = 0; k < kChannelCount; ++k)
            readings[size_t(k)] = readingOf(digits + 6 * k);
        return readings;
    }
    // Read again one by one: the first character that is not a digit raises
    // the message.
    for (int k = 1; k <= kChannelCount; ++k) {
        const int p = 6 * k - 5;
        int record[6];
        for (int i = 0; i < 6; ++i)
            record[i] = digitAt(line, p + i);
        readings[size_t(k - 1)] = readingOf(record);
    }
    return readings;
}
