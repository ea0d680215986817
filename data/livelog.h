// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The live readings kept on disk while connected: one CSV file per
// connection in the archive folder, a row per live frame, each row appended
// and handed to the system as its frame is decoded, never rewritten.

#include "core/channels.h"
#include "core/files.h"
#include "core/localclock.h"
#include "data/timestamps.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What one live frame said, and when the PC got it.
struct LiveRow {
    QDateTime pcTime;
    SampleTime loggerTime; // as the frame gives it
    ChannelReadings readings{};
    double battery = 0;
    double memory = 0;
    QByteArray alarms; // the channels in alarm, as alarmStatesText writes them
};

// "fecha_hora_pc,fecha_hora_registrador,canal1,...,canal16,bateria,memoria,alarmas"
QByteArray liveLogHeading();
// Whether a first line heads a live log: this one, or the one before the
// alarms' column.
bool isLiveLogHeading(QByteArrayView line);
// One row, CR LF ended, with the CSV export's conventions.
QByteArray liveRowText(const LiveRow &row);
// A file opened as a live recording that is none.
Problem notALiveLog(const QString &path);
// "en-vivo-2026-12-12-103512.csv"
QString liveLogFileName(const QDateTime &connected);
// One row as liveRowText writes it (without its line end), or as it was
// written before the alarms' column; false for any other text.
// With `zone`, the PC times of rows read in order take less asking of the
// system's time zone.
bool parseLiveRow(QStringView line, LiveRow &row, LocalTimeReader *zone = nullptr);

class LiveLog {
public:
    void setFolder(const QString &folder) { m_folder = folder; }
    // A new connection: its file is made at the first row.
    void begin(const QDateTime &connected);
    // Appends the row. A failure ends this connection's recording and is
    // returned once, naming the file and the reason; none otherwise.
    Problem add(const LiveRow &row);
    void end();
    // The file, once its first row made it.
    QString path() const { return m_path; }
    bool isRecording() const { return !m_name.isEmpty() && !m_failed; }

private:
    QString m_folder;
    QString m_name;
    QString m_path;
    AppendFile m_file;
    bool m_failed = false;
};
