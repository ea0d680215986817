// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logger's side of the line, without the pseudo-terminal: takes the bytes
// the application sends and schedules what the logger answers, with optional
// faults for tests. Times are milliseconds of a monotonic clock.

#include "sim/loggermodel.h"

#include <QByteArray>
#include <QList>

#include <random>

struct SimOptions {
    bool fast = false;          // no pacing at the line's byte time
    int baud = 19200;           // the line's pace, ten bits a byte
    int frameIntervalMs = 1000; // live frame period
    int storedSamples = 120;
    int rateCode = 4;
    int batteryCode = 153;
    qint64 clockOffsetSecs = 0; // the logger's clock ahead of the PC's
    int badEvery = 0;     // a non-digit in every Nth frame
    bool nulBytes = false; // NUL bytes sprinkled into the frames
    bool chunks = false;   // frames split into random chunks with gaps
    bool noEndMarker = false;
    bool endless = false;   // after the dump, records for ever and no end marker
    int extraRecords = 0;   // after the dump, this many more records, then the end marker
    int strayEndMarker = 0; // a byte of this record of the dump (1 the first) becomes a lone "A"
    int dropByteOfFrame = 0; // this live frame (1 the first) loses a byte
    int chunk = 0;          // bytes a write at the line's pace (0: as they fall due)
    qint64 hangupAfter = 0; // close the line after this many bytes (0: never)
    int replugAfterMs = 0;  // after the hang-up, a new line this much later (0: the end)
    unsigned seed = 1;
    QString dumpFile; // each download sent, as it goes on the wire, written here
};

class Simulator {
public:
    enum class State { Live, AwaitingStart, Dumping, AwaitingAcknowledge };

    Simulator(const SimOptions &options, LoggerModel model);

    // A byte from the application.
    void receive(char c, qint64 nowMs);
    // Time passes; `connected` tells whether the application holds the line open.
    void tick(qint64 nowMs, bool connected);
    // Output due by now. `wireIdleSinceMs` is when everything written so far
    // had left (for the pause before the end marker).
    QByteArray takeDue(qint64 nowMs, qint64 wireIdleSinceMs, bool wireIdle);
    // The line went down: nothing queued survives.
    void dropOutput();

    LoggerModel &model() { return m_model; }

private:
    struct Item {
        qint64 atMs;         // due time, or the pause after the wire went idle
        bool afterIdle;      // atMs counts from the moment the wire is idle
        QByteArray bytes;
    };
    void schedule(qint64 atMs, const QByteArray &bytes, bool afterIdle = false);
    void queueFrame(qint64 nowMs);
    void handleClockDigit(char c);
    // Where the stray end marker goes in `dump`, or -1.
    qsizetype strayAt(const QByteArray &dump) const;

    SimOptions m_options;
    LoggerModel m_model;
    State m_state = State::Live;
    bool m_forced = false;
    QList<Item> m_items;
    QByteArray m_endlessRecords; // what an endless dump repeats
    qint64 m_nextFrameMs = -1;
    int m_frameCount = 0;
    QByteArray m_clockDigits;
    bool m_inClockMessage = false;
    std::mt19937 m_random;
};
