// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File dialogs and questions answered by the test instead of the user.

#include "windows/dialogs.h"

#include <functional>

struct ScriptedDialogs : Dialogs {
    std::function<QString(const FileQuestion &)> file = [](const FileQuestion &) { return QString(); };
    std::function<bool(const QString &path)> overwrite = [](const QString &) { return true; };
    std::function<KeepChoice(const QString &message)> keep = [](const QString &) { return KeepChoice::Show; };
    std::function<bool(ReportDetails &details)> report = [](ReportDetails &) { return false; };

    QString askFile(QWidget *, const FileQuestion &question) override { return file(question); }
    bool confirmOverwrite(QWidget *, const QString &path) override { return overwrite(path); }
    KeepChoice askKeepEndedEarly(QWidget *, const QString &message) override { return keep(message); }
    bool askReportDetails(QWidget *, ReportDetails &details) override { return report(details); }

    // Every file question gets `path`.
    void answerFile(const QString &path)
    {
        file = [path](const FileQuestion &) { return path; };
    }
};
