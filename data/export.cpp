// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/export.h"

#include "core/channels.h"
#include "core/errors.h"
#include "core/files.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

QByteArray exportHeading()
{
    QByteArray h = "FECHA       " " HORA     ";
    for (int k = 1; k <= kChannelCount; ++k)
        h += "CH" + QByteArray::number(k) + (k == 10 ? "   " : k < 10 ? "   " : "  ");
    return h;
}

QByteArray exportText(const CellReader &cell, int dataRows)
{
    QByteArray out = exportHeading() + "\r\n\r\n";
    for (int r = 1; r <= dataRows; ++r) {
        // Each of columns 1 to 18 is followed by two blanks, the last one included.
        for (int c = 1; c <= 18; ++c) {
            out += cell(c, r).toLatin1();
            out += "  ";
        }
        out += "\r\n";
    }
    return out;
}

QString tabSeparatedCells(const CellReader &cell, int firstColumn, int lastColumn, int firstRow, int lastRow)
{
    QString out;
    const auto addRow = [&](int r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (c > firstColumn)
                out += QLatin1Char('\t');
            out += cell(c, r);
        }
        out += QLatin1Char('\n');
    };
    // Headings always come first; rows start at 1 even when firstRow is 0, so row 0 is never
    // written twice.
    addRow(0);
    for (int r = qMax(firstRow, 1); r <= lastRow; ++r)
        addRow(r);
    return out;
}

namespace {
// The platform's input/output message for `file`, in the words its users know.
QString ioMessage(const QSaveFile &file, const QString &path, bool opening, int code)
{
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return QStringLiteral("Disk full");
    case QFileDevice::OpenError: {
        const QFileInfo info(path);
        // A missing folder or an empty file name counts as an invalid name before access is looked
        // at.
        if (!QFileInfo(info.absolutePath()).isDir() || info.fileName().isEmpty())
            return QStringLiteral("Invalid filename");
        if ((info.exists() && !info.isWritable()) || !QFileInfo(info.absolutePath()).isWritable())
            return QStringLiteral("File access denied");
        break;
    }
    default:
        break;
    }
    // Without an errno, opening falls back to EACCES and writing to EIO.
    return QStringLiteral("I/O error %1").arg(code ? code : opening ? EACCES : EIO);
}

Problem writeError(const QSaveFile &file, const QString &path, bool opening)
{
    // Read before any other call can change it; with none, a resource error becomes ENOSPC.
    const int saved = errno;
    const int code = saved ? saved : file.error() == QFileDevice::ResourceError ? ENOSPC : opening ? EACCES : EIO;
    Problem problem = Problem::onFile(QStringLiteral("No se pudo escribir"), path, systemReason(code), code);
    problem.message.prepend(ioMessage(file, path, opening, saved) + QStringLiteral(".\n"));
    return problem;
}
} // namespace

namespace {
// Unbuffered: a buffered QSaveFile takes a short write (a disk filling up)
// for success and commits a cut file.
bool openUnbuffered(QSaveFile &file)
{
    // Cleared so that a value left by an earlier call is not reported as this failure's.
    errno = 0;
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    errno = 0;
    qint64 done = 0;
    // A write may take part of the buffer, so the loop goes on from where it stopped; a write of
    // nothing or an error ends it with false.
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    return done == bytes.size();
}

// The temporary file is dropped; errno kept for the message.
void dropKeepingErrno(QSaveFile &file)
{
    const int code = errno;
    // cancelWriting may set errno itself, so the failed write's code is put back.
    file.cancelWriting();
    errno = code;
}

// Rebuilt from what, why and the system code only, which drops the platform message writeError put
// first.
Problem inPlainWords(const Problem &problem, const QString &path)
{
    if (!problem)
        return problem;
    // Beside the text export: its messages need not be the platform's.
    return Problem::onFile(problem.what, path, problem.why, problem.systemError);
}
} // namespace

Problem writeFileReplacing(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!openUnbuffered(file))
        return writeError(file, path, true);
    // On a failed write or commit the temporary file goes first, so the old file at `path` stays
    // as it was.
    if (!writeAll(file, bytes) || !file.commit()) {
        dropKeepingErrno(file);
        return writeError(file, path, false);
    }
    return {};
}

ReplacingFile::ReplacingFile(const QString &path)
    : m_path(path)
    , m_file(std::make_unique<QSaveFile>(path))
{
}

ReplacingFile::~ReplacingFile() = default; // an uncommitted temporary file goes with it

Problem ReplacingFile::failed(bool opening)
{
    // The problem is built before cancel(), since writeError reads this QSaveFile's error state,
    // which cancel() replaces.
    dropKeepingErrno(*m_file);
    const Problem problem = inPlainWords(writeError(*m_file, m_path, opening), m_path);
    cancel();
    return problem;
}

Problem ReplacingFile::open()
{
    return openUnbuffered(*m_file) ? Problem() : failed(true);
}

Problem ReplacingFile::write(const QByteArray &bytes)
{
    return writeAll(*m_file, bytes) ? Problem() : failed(false);
}

Problem ReplacingFile::commit()
{
    return m_file->commit() ? Problem() : failed(false);
}

void ReplacingFile::cancel()
{
    // A fresh, unopened QSaveFile for the same path: the old one goes uncommitted with its
    // temporary file, and open() can be called again.
    m_file = std::make_unique<QSaveFile>(m_path);
}

Problem writeAdditionFile(const QString &path, const QByteArray &bytes)
{
    return inPlainWords(writeFileReplacing(path, bytes), path);
}
