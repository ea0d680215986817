// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/downloadlines.h"

bool DownloadLineReader::next(QString &line)
{
    if (!m_inLine) {
        const qsizetype n = m_text.size();
        if (m_pos >= n)
            return false;
        qsizetype end = m_pos;
        while (end < n && m_text[end] != QLatin1Char('\r') && m_text[end] != QLatin1Char('\n'))
            ++end;
        m_rest = m_text.mid(m_pos, end - m_pos);
        m_pos = end;
        if (m_pos < n && m_text[m_pos] == QLatin1Char('\r') && m_pos + 1 < n && m_text[m_pos + 1] == QLatin1Char('\n'))
            ++m_pos;
        ++m_pos;
        m_inLine = true;
    }
    ++m_count;
    m_wrapped = m_rest.size() > kDownloadWrapColumn;
    if (m_wrapped) {
        // The blank stays at the end of its line, as a word-wrapping control leaves it.
        const qsizetype blank = m_rest.left(kDownloadWrapColumn).lastIndexOf(QLatin1Char(' '));
        const qsizetype cut = blank >= 0 ? blank + 1 : kDownloadWrapColumn;
        line = m_rest.left(cut).toString();
        m_rest = m_rest.mid(cut);
        return true;
    }
    line = m_rest.left(kDownloadLineLimit).toString();
    m_inLine = false;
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
