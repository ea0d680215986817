// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/alarmstates.h"

#include <QList>

namespace {
// Clear has no letter; the 0 marks a channel that alarmStatesText leaves out.
char letterOf(AlarmState state)
{
    switch (state) {
    case AlarmState::High:
        return 'A';
    case AlarmState::Low:
        return 'B';
    case AlarmState::Open:
        return 'O';
    case AlarmState::Clear:
        break;
    }
    return 0;
}
} // namespace

QByteArray alarmStatesText(const std::array<AlarmState, kChannelCount> &states)
{
    QByteArray out;
    // Channel numbers count from 1 and rise, with ';' between items. With no channel in alarm the
    // text is empty.
    for (int k = 1; k <= kChannelCount; ++k) {
        const char letter = letterOf(states[size_t(k - 1)]);
        if (!letter)
            continue;
        if (!out.isEmpty())
            out += ';';
        out += QByteArray::number(k) + letter;
    }
    return out;
}

bool parseAlarmStates(QByteArrayView text, std::array<AlarmState, kChannelCount> &states)
{
    // All states are cleared first, so after a false return the array may hold part of what was
    // read.
    states.fill(AlarmState::Clear);
    if (text.isEmpty())
        return true;
    int previous = 0;
    for (QByteArrayView item : QByteArray::fromRawData(text.data(), text.size()).split(';')) {
        // An item is one or two digits and a letter, so the empty item after a trailing ';' fails.
        if (item.size() < 2 || item.size() > 3)
            return false;
        const char letter = item.back();
        bool ok = false;
        // toInt would take "01" or "+1", so a leading '0' or '+' is refused. k must rise, so
        // "5B;1A" and "1A;1B" both fail.
        const int k = item.chopped(1).toInt(&ok);
        // In channel order, each once, as alarmStatesText writes them.
        if (!ok || k <= previous || k > kChannelCount || item.front() == '0' || item.front() == '+')
            return false;
        previous = k;
        AlarmState &s = states[size_t(k - 1)];
        if (letter == 'A')
            s = AlarmState::High;
        else if (letter == 'B')
            s = AlarmState::Low;
        else if (letter == 'O')
            s = AlarmState::Open;
        else
            return false;
    }
    return true;
}
