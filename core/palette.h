// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The named colours the windows and instruments share.

#include <QColor>

namespace palette {
inline QColor lime() { return QColor(0, 255, 0); }
inline QColor fuchsia() { return QColor(255, 0, 255); }
inline QColor moneyGreen() { return QColor(192, 220, 192); }
inline QColor teal() { return QColor(0, 128, 128); }
inline QColor orange() { return QColor(255, 128, 64); }
inline QColor aqua() { return QColor(0, 255, 255); }
inline QColor skyBlue() { return QColor(166, 202, 240); }
inline QColor silver() { return QColor(192, 192, 192); }
inline QColor green() { return QColor(0, 128, 0); }
inline QColor buttonFace() { return QColor(212, 208, 200); }
} // namespace palette
