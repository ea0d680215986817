// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Outcomes a test or benchmark counts on.

#include "core/errors.h"

#include <QtGlobal>

#include <utility>

// The value; a problem stops the program with its message.
template <typename T>
T mustHave(Outcome<T> outcome)
{
    if (!outcome)
        qFatal("%s", qPrintable(outcome.problem().message));
    return std::move(*outcome);
}
