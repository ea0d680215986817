// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line: what the user asked for, read before any window system is
// touched, so that --help, --version and a mistake answer on a terminal alone.

#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString port;     // --port PATH, empty when not given
    bool connect = false; // --connect: open the port at start
    bool download = false; // --download: then download the logger's memory
    bool headless = false; // --headless: record on --port without any window
    QString file;     // a saved download or export to open
    QString error;    // what was wrong, with Action::Error
};

// `arguments` as in argv, the program's name first. Qt's own window-system
// options (-platform NAME, -style NAME, ...) are accepted and left to Qt.
CommandLine parseCommandLine(const QStringList &arguments);

// The text --help prints, and the one --version prints.
QString commandLineHelp(const QString &program);
QString versionText();

// Exit status for a command line that could not be read.
constexpr int kUsageExitCode = 2;
