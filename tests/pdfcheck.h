// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Looks into a PDF the application wrote: its page objects, and what the
// poppler tools (installed with the build's packages) read from it.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

inline QByteArray pdfBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Page objects in a PDF as Qt writes it (uncompressed object headers).
inline int pdfPageObjects(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "));
}

// What `tool` (pdftotext, pdfinfo) prints for the file; empty when the tool is missing.
inline QString popplerOutput(const QString &tool, const QString &path)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return QString();
    QProcess run;
    QStringList args{path};
    if (tool == QLatin1String("pdftotext"))
        args << QStringLiteral("-");
    run.start(program, args);
    run.waitForFinished();
    return QString::fromUtf8(run.readAllStandardOutput());
}
