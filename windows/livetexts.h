// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the windows show for the logger's rate and battery: the rate groups'
// items and the battery meter's caption.

#include <QString>

// The rate groups' items 0, 1, 2 stand for rate codes 4, 5, 6 (every 15, 30
// and 60 minutes). -1 for a code no item stands for, or an item of none.
int rateItemOfCode(int rateCode);
int rateCodeOfItem(int item);

// The battery meter's caption after a new level (already limited to 100):
// at exactly 76 it keeps the one it had.
QString batteryCaption(double level, const QString &previous);
