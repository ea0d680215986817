// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/livetexts.h"

namespace {
constexpr int kFirstItemCode = 4;
constexpr int kItems = 3;
} // namespace

// Code 5 gives 5 − 4 = 1; codes 3 and 7 fall outside 0 to 2 and give -1.
int rateItemOfCode(int rateCode)
{
    const int item = rateCode - kFirstItemCode;
    return item >= 0 && item < kItems ? item : -1;
}

int rateCodeOfItem(int item)
{
    return item >= 0 && item < kItems ? item + kFirstItemCode : -1;
}

QString batteryCaption(double level, const QString &previous)
{
    if (level > 76)
        return QStringLiteral("Nivel de Batería");
    if (level < 76)
        return QStringLiteral("REEMPLAZAR PILAS");
    // Reached at exactly 76, and also for NaN, where both comparisons are false.
    return previous;
}
