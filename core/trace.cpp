// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trace.h"

Q_LOGGING_CATEGORY(lcVirdelo, "virdelo", QtWarningMsg)
