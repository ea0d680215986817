// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a program's trace says it received of a download, against what it kept.

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTest>

// `kept` is the download up to a step boundary: every step the trace shows,
// or (killed between the trace and the write) all but the last.
inline void checkHoldsTracedSteps(const QByteArray &kept, const QString &log, bool killed)
{
    QList<qint64> totals{0};
    static const QRegularExpression step(QStringLiteral("virdelo: descarga: (\\d+) bytes"));
    for (auto it = step.globalMatch(log); it.hasNext();)
        totals << totals.last() + it.next().captured(1).toLongLong();
    QVERIFY(totals.size() > 2);
    const bool atLast = kept.size() == totals.last();
    const bool atOneBefore = killed && kept.size() == totals.at(totals.size() - 2);
    QVERIFY2(atLast || atOneBefore, qPrintable(QStringLiteral("%1 bytes kept, %2 traced").arg(kept.size()).arg(totals.last())));
}
