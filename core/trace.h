// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's optional trace: silent unless asked for
// (QT_LOGGING_RULES="virdelo.info=true"); the install checks read it.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcVirdelo)
