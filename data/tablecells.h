// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cell of a table the program writes (statistics, the channels' set-up, a
// spreadsheet's rows) as a value: shown as text in a window, kept as a value
// in a spreadsheet file.

#include "core/sampletime.h"

#include <QList>
#include <QString>

#include <variant>

// Text (empty for an empty cell), a whole number, a number shown with two
// decimals, or a sample's date and time.
using TableCell = std::variant<QString, qint64, double, SampleTime>;
using TableRow = QList<TableCell>;
