// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trace of what the link does, on standard error; the package's install
// check reads it to see a live frame arrive.

#include "core/trace.h"

class LoggerLink;
class SystemPort;

// Qt's messages, the trace among them, on standard error on every system.
void traceToStandardError();

// How the port hears of received bytes is told at each connect.
void traceLink(const LoggerLink &link, const SystemPort &port);
// Each dialog as it opens, with the texts of its buttons: the language Qt's
// own dialogs speak can be checked from outside.
void traceDialogs();
