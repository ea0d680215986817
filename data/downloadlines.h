// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dump read as lines, the way its text control counted them:
// a line ends at CR LF, LF or CR, and a line that would run past 97 characters
// wraps at its last blank before that point (or at 97 when it has none). Each
// line is read without its break and at most 4096 characters of it; an empty
// last line is not counted.

#include <QString>
#include <QStringList>
#include <QStringView>

constexpr int kDownloadWrapColumn = 97;
constexpr int kDownloadLineLimit = 4096;

// The lines one at a time, so that a reader can stop at the first it refuses
// without holding the rest.
class DownloadLineReader {
public:
    explicit DownloadLineReader(QStringView text)
        : m_text(text)
    {
    }
    // The next line into `line`; false when there is none.
    bool next(QString &line);
    // Lines read so far: the number, from 1, of the last one.
    qsizetype lineNumber() const { return m_count; }
    // The last line was cut at the wrap column, not at a line end: a dump
    // of ours never has such a line, its lines being shorter.
    bool wrapped() const { return m_wrapped; }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    qsizetype m_count = 0;
    bool m_wrapped = false;
};

QStringList downloadLines(const QString &buffer);

// How far a running download has come, as its progress tooltip tells it.
struct DownloadEstimate {
    qint64 records = 0;      // whole records so far (the header line not counted)
    int expectedRecords = -1; // what the logger will send, when known
    int secondsLeft = 0;     // at the wire's pace
};
// `received` bytes holding `lineEnds` line ends, of a download of
// `positions` stored samples (-1: not known) plus the logger's current
// readings, sent at 19200 baud.
DownloadEstimate estimateDownload(qint64 received, qint64 lineEnds, int positions);
