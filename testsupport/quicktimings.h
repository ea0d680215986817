// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The link's timings a twenty-fifth as long, in the same order (the restart
// falls due inside the request gap): for tests whose subject is not time.

#include "link/loggerlink.h"

inline LoggerLink::Timings quickTimings()
{
    return LoggerLink::Timings{LoggerLink::kRequestGapMs / 25, LoggerLink::kRestartMs / 25,
                               LoggerLink::kClockTransferMs / 25};
}
