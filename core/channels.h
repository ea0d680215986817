// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logger's channels: sixteen thermocouple inputs, each read as one
// whole number (256 * high byte + low byte).

#include <array>

constexpr int kChannelCount = 16;

// Channel k (from 1) at index k - 1.
using ChannelReadings = std::array<int, kChannelCount>;
