// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line summarised per column of time (the trend's history, the plot that
// draws it): how a column continues the column with data before it.

#include <QtGlobal>

enum class ColumnLink : quint8 {
    Empty,    // nothing in the column
    Joined,   // a line from the column before
    AfterGap, // the first after a gap: no line to it
};
