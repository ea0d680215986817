// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/liveframe.h"

#include "core/errors.h"
#include "core/formats.h"

namespace {
// Digit run over [first, last]; returns the failing position or -1.
int convertRun(QStringView frame, int first, int last, int *digits, QChar *bad)
{
    // Digits are stored at the frame's own indices, so d is numbered like the frame. Entries after
    // a failing position keep their earlier value.
    for (int i = first; i <= last; ++i) {
        const QChar c = frame.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            *bad = c;
            return i;
        }
        digits[i] = c.unicode() - '0';
    }
    return -1;
}
} // namespace

LiveFrame decodeLiveFrame(QStringView frame)
{
    LiveFrame f;
    int d[kLiveFrameLength] = {};
    // A frame of 103 characters, without its terminator, is enough. A 50-character frame fails at
    // position 50 with the stage FailedBeforeChannels.
    if (frame.size() < kLiveFrameLength - 1) {
        f.failedPosition = int(frame.size());
        return f;
    }
    // A frame of digits throughout is read in one pass; any other is read
    // again run by run for where it fails.
    const bool digits = allDigits(frame, kLiveFrameLength - 1, d);
    // When the fast pass fails, positions 0-96 are scanned again for the first non-digit. A
    // failure here leaves the stage at FailedBeforeChannels.
    f.failedPosition = digits ? -1 : convertRun(frame, 0, 96, d, &f.failedCharacter);
    if (f.failedPosition >= 0)
        return f;
    for (int k = 0; k < kChannelCount; ++k) {
        // Channel k's five digits start at 17 + 5k: two for high, three for low. For example,
        // "01234" gives 256 * 1 + 234 = 490.
        const int p = 17 + 5 * k;
        const int high = 10 * d[p] + d[p + 1];
        const int low = 100 * d[p + 2] + 10 * d[p + 3] + d[p + 4];
        f.channels[size_t(k)] = 256 * high + low;
    }
    // The stage moves before the second run, so a non-digit in 97-102 still leaves the channels
    // valid.
    f.stage = LiveFrame::Stage::FailedInMemoryCounter;
    f.failedPosition = digits ? -1 : convertRun(frame, 97, 102, d, &f.failedCharacter);
    if (f.failedPosition >= 0)
        return f;

    f.stage = LiveFrame::Stage::Complete;
    f.minutes = frame.mid(0, 2).toString();
    f.hours = frame.mid(2, 2).toString();
    f.day = frame.mid(4, 2).toString();
    f.month = frame.mid(6, 2).toString();
    f.year = frame.mid(8, 2).toString();
    f.seconds = frame.mid(10, 2).toString();
    // Battery is read from positions 12-14 and the rate code from 16. Position 15 is not read.
    f.batteryCode = 100 * d[12] + 10 * d[13] + d[14];
    f.rateCode = d[16];
    f.memoryHigh = 100 * d[97] + 10 * d[98] + d[99];
    f.memoryLow = 100 * d[100] + 10 * d[101] + d[102];
    return f;
}

QString LiveFrame::dateText() const
{
    return joinDateText(day, month, QStringLiteral("20") + year);
}

QString LiveFrame::timeText() const
{
    return joinTimeText(hours, minutes, seconds);
}

SampleTime LiveFrame::sampleTime() const
{
    // Fields left empty by a failed decode convert to 0 through QString::toInt.
    return SampleTime{year.toInt(), month.toInt(), day.toInt(), hours.toInt(), minutes.toInt(), seconds.toInt()};
}
