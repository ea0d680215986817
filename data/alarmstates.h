// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which channels are in alarm, and the short text the live recording keeps
// of it: what the alarms and the live recording share.

#include "core/channels.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>

enum class AlarmState : quint8 { Clear, High, Low, Open };

// "1A;5B;7O": the channels in alarm, High, Low and Open by letter.
QByteArray alarmStatesText(const std::array<AlarmState, kChannelCount> &states);
// The inverse; false for anything else.
bool parseAlarmStates(QByteArrayView text, std::array<AlarmState, kChannelCount> &states);
