// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An optional trace of what the link does, on standard error. Silent unless
// asked for (QT_LOGGING_RULES="virdelo.info=true"); the package's install
// check reads it to see a live frame arrive.

#include <QLoggingCategory>

class LoggerLink;

Q_DECLARE_LOGGING_CATEGORY(lcVirdelo)

void traceLink(const LoggerLink &link);
// Each dialog as it opens, with the texts of its buttons: the language Qt's
// own dialogs speak can be checked from outside.
void traceDialogs();
