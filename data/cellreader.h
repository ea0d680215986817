// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the grid's text is read by what uses it (export, chart) without the grid.

#include <QString>

#include <functional>

// A grid cell's text by (current column index, row).
using CellReader = std::function<QString(int column, int row)>;
