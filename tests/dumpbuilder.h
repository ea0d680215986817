// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole dumps as the logger sends them, from a function of channel and sample.

#include "core/channels.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One reading as a record carries it: high and low byte, three digits each.
inline QString readingDigits(int value)
{
    return QStringLiteral("%1%2").arg(value / 256, 3, 10, QChar('0')).arg(value % 256, 3, 10, QChar('0'));
}

// A record line where all sixteen channels read `value`.
inline QString recordOf(int value)
{
    return readingDigits(value).repeated(kChannelCount);
}

// Lines as the logger sends them, CR LF between them, and the end marker.
inline QString dumpOfLines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nA");
}

// Header for a start of 31/12/2004 23:55:07 (or `header`), `samples` records
// where channel k of sample r reads value(k, r), the closing row (the last
// record again) and the end marker.
inline QString dumpOf(int samples, const std::function<int(int channel, int sample)> &value,
                      const QString &header = QStringLiteral(" 04/12/31 07:55:23  2"))
{
    QStringList lines{header};
    for (int r = 1; r <= samples + 1; ++r) {
        QString record;
        for (int k = 1; k <= kChannelCount; ++k)
            record += readingDigits(value(k, qMin(r, samples)));
        lines << record;
    }
    return dumpOfLines(lines);
}

// The bytes of a dump whose records read `values` (every channel alike),
// the last one being the closing record, after the header of 31/12/2004
// 23:55:07 at rate code 2.
inline QByteArray dumpOf(const QList<int> &values)
{
    QStringList lines{QStringLiteral(" 04/12/31 07:55:23  2")};
    for (int v : values)
        lines << recordOf(v);
    return dumpOfLines(lines).toLatin1();
}
