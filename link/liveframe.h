// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logger's 104-character live status frame, decoded without any widget.

#include "core/channels.h"
#include "core/sampletime.h"

#include <QString>
#include <QStringView>

constexpr int kLiveFrameLength = 104;
// What the logger sends after a frame's 103 digits: a frame ends there, and
// only there.
constexpr char kFrameEnd = '\r';
// The logger's memory, in records ("Máx: 2000").
constexpr int kMemoryPositions = 2000;

struct LiveFrame {
    // How far decoding got. Positions are converted in two runs (0-96, then
    // 97-102); a non-digit stops the run it is in, and what the earlier run
    // gave stays valid.
    enum class Stage { FailedBeforeChannels, FailedInMemoryCounter, Complete };
    Stage stage = Stage::FailedBeforeChannels;
    int failedPosition = -1;
    QChar failedCharacter;

    // Two-character fields, as received.
    QString minutes, hours, day, month, year, seconds;
    int batteryCode = 0;
    int rateCode = 0;
    ChannelReadings channels{}; // channel k at index k-1, 256*high + low
    int memoryHigh = 0;
    int memoryLow = 0;

    bool channelsValid() const { return stage != Stage::FailedBeforeChannels; }
    bool complete() const { return stage == Stage::Complete; }

    double batteryLevel() const { return batteryCode / 2.0; }
    double memoryPositionsUsed() const { return (256.0 * memoryHigh + memoryLow - 31.0) / 32.0; }
    QString dateText() const; // dd/mm/20yy
    QString timeText() const; // hh:mm:ss
    // The logger's clock as the frame gives it (fields that did not decode are 0).
    SampleTime sampleTime() const;
};

// Decodes a frame of exactly kLiveFrameLength characters.
LiveFrame decodeLiveFrame(QStringView frame);

