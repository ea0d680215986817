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
    return digitValue(line.at(pos - 1));
}

int twoDigits(QStringView line, int pos)
{
    const int tens = digitAt(line, pos);
    return 10 * tens + digitAt(line, pos + 1);
}

// A reading from its six digits: the high byte's three, then the low byte's.
template <typename Digit> int readingOf(const Digit (&d)[6])
{
    return int((100 * d[0] + 10 * d[1] + d[2]) * 256 + 100 * d[3] + 10 * d[4] + d[5]);
}

// The readings of a record that is whole and all digits, without a test per
// character; false for any other, which the digit-by-digit reading refuses
// with its own message. Left out of a fuzzer's coverage: a comparison per
// character tells it nothing, and tracing each one was a fifth of a
// download's decoding.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
bool plainRecord(QStringView line, ChannelReadings &readings)
{
    if (line.size() < 6 * kChannelCount)
        return false;
    const char16_t *c = line.utf16();
    unsigned bad = 0;
    for (int k = 0; k < kChannelCount; ++k) {
        unsigned d[6];
        for (int i = 0; i < 6; ++i) {
            d[i] = unsigned(c[6 * k + i]) - u'0';
            bad |= unsigned(d[i] > 9);
        }
        readings[size_t(k)] = readingOf(d);
    }
    return !bad;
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
    if (plainRecord(line, readings))
        return readings;
    for (int k = 1; k <= kChannelCount; ++k) {
        const int p = 6 * k - 5;
        int digits[6];
        for (int i = 0; i < 6; ++i)
            digits[i] = digitAt(line, p + i);
        readings[size_t(k - 1)] = readingOf(digits);
    }
    return readings;
}
