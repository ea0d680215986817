// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/downloadlines.h"

namespace {
// The first CR or LF of `text`, or -1. Qt's own search: a dump's lines are
// short, but a file that is not one may hold megabytes without a break.
qsizetype firstBreak(QStringView text)
{
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    const qsizetype cr = text.first(lf < 0 ? text.size() : lf).indexOf(QLatin1Char('\r'));
    return cr >= 0 ? cr : lf;
}
} // namespace

bool DownloadLineReader::next(QString &line)
{
    const qsizetype n = m_text.size();
    if (m_pos >= n)
        return false;
    // Only as far as the wrap column and one more: a longer line wraps
    // whatever follows, so the rest of it is looked at when it is read.
    const QStringView ahead = m_text.sliced(m_pos, qMin<qsizetype>(n - m_pos, kDownloadWrapColumn + 1));
    const qsizetype lineEnd = firstBreak(ahead);
    const qsizetype length = lineEnd >= 0 ? lineEnd : ahead.size();
    ++m_count;
    m_wrapped = length > kDownloadWrapColumn;
    if (m_wrapped) {
        // The blank stays at the end of its line, as a word-wrapping control leaves it.
        const qsizetype blank = ahead.first(kDownloadWrapColumn).lastIndexOf(QLatin1Char(' '));
        const qsizetype cut = blank >= 0 ? blank + 1 : kDownloadWrapColumn;
        line = ahead.first(cut).toString();
        m_pos += cut;
        return true;
    }
    line = ahead.first(length).toString();
    m_pos += length;
    if (m_pos < n && m_text[m_pos] == QLatin1Char('\r') && m_pos + 1 < n && m_text[m_pos + 1] == QLatin1Char('\n'))
        ++m_pos;
    ++m_pos;
    return true;
}

QStringList downloadLines(const QString &buffer)
{
    QStringList out;
    DownloadLineReader reader(buffer);
    for (QString line; reader.next(line);)
        out << line;
    return out;
}

namespace {
constexpr int kRecordBytes = 98;               // sixteen six-digit groups, CR LF
constexpr int kHeaderBytes = 23;               // " YY/MM/DD ss:mm:hh  R", CR LF
constexpr double kWireBytesPerSecond = 1920.0; // 19200 baud, ten bits a byte
} // namespace

DownloadEstimate estimateDownload(qint64 received, qint64 lineEnds, int positions)
{
    DownloadEstimate e;
    e.records = qMax<qint64>(0, lineEnds - 1);
    if (positions < 0)
        return e;
    // The logger sends its stored records and one of its current readings.
    e.expectedRecords = positions + 1;
    const qint64 expected = kHeaderBytes + qint64(e.expectedRecords) * kRecordBytes + 1;
    e.secondsLeft = int(qMax<qint64>(0, expected - received) / kWireBytesPerSecond + 0.5);
    return e;
}
