// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A workbook read back by a spreadsheet library (Python's openpyxl): a
// script given the file's path prints what the test compares, as JSON.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

struct WorkbookReading {
    QJsonObject json;
    QString skipped; // why it could not be read here
    bool failed = false;
};

inline WorkbookReading readWorkbook(const char *script, const QString &path)
{
    WorkbookReading out;
#ifdef Q_OS_WIN
    Q_UNUSED(script);
    Q_UNUSED(path);
    out.skipped = QStringLiteral("written; read back by scripts/windows-check.sh, from Linux (openpyxl)");
#else
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        if (python.readAllStandardError().contains("No module named 'openpyxl'") || python.error() == QProcess::FailedToStart)
            out.skipped = QStringLiteral("python3-openpyxl is not installed");
        else
            out.failed = true;
        return out;
    }
    out.json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
#endif
    return out;
}

// In a test function: the reading, or the test skipped or failed.
#define READ_WORKBOOK(into, script, path)                                                                              \
    const WorkbookReading into##Reading = readWorkbook(script, path);                                                  \
    if (!into##Reading.skipped.isEmpty())                                                                              \
        QSKIP(qPrintable(into##Reading.skipped));                                                                      \
    QVERIFY2(!into##Reading.failed, "the workbook did not read back");                                                 \
    const QJsonObject into = into##Reading.json
