// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole dumps as the logger sends them, from a function of channel and sample.

#include "core/channels.h"

#include <QString>
#include <QStringList>

#include <functional>

// Header for a start of 31/12/2004 23:55:07 (or `header`), `samples` records
// where channel k of sample r reads value(k, r), the closing row (the last
// record again) and the end marker.
inline QString dumpOf(int samples, const std::function<int(int channel, int sample)> &value,
                      const QString &header = QStringLiteral(" 04/12/31 07:55:23  2"))
{
    QStringList lines{header};
    for (int r = 1; r <= samples + 1; ++r) {
        QString record;
        for (int k = 1; k <= kChannelCount; ++k) {
            const int v = value(k, qMin(r, samples));
            record += QStringLiteral("%1%2").arg(v / 256, 3, 10, QChar('0')).arg(v % 256, 3, 10, QChar('0'));
        }
        lines << record;
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nA");
}
