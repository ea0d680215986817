// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trace.h"

Q_LOGGING_CATEGORY(lcVirdelo, "virdelo", QtWarningMsg)
