// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's part found by its object name, for tests and tools: windows
// keep their widgets to themselves.

#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>

template <typename T>
T *part(const QObject *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found) {
        std::fprintf(stderr, "no part \"%s\" in %s\n", name, qPrintable(window->objectName()));
        std::abort();
    }
    return found;
}
