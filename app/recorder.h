// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program without windows: one logger's session recording on its port
// (the live log, the alarms and their log, a download when asked), as a
// service runs it. What happens goes to standard error, one line an event.

#include <QObject>

class LoggerSession;

class Recorder : public QObject {
    Q_OBJECT
public:
    explicit Recorder(LoggerSession &session, QObject *parent = nullptr);

    // Keeps what a crash left, connects, and asks for a download when
    // `download`; false, told, when the port would not open.
    bool record(bool download);
    // Asked to end: a running download is kept, the port closed, and the
    // event loop left once all that is on disk.
    void finish();
    // 0, or 1 when the line was lost or data could not be kept.
    int exitStatus() const;

private:
    LoggerSession &m_session;
    bool m_stopping = false;
    bool m_lineLost = false;
};

// Standard error in the form the system's journal reads: under systemd each
// line carries its priority ("<4>"), elsewhere the program's name.
void logForTheJournal();
