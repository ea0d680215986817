# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Initial cache for QCustomPlot's Windows DLL, built from Debian's source.
set(USE_QT_VERSION 6 CACHE STRING "")
set(CMAKE_CXX_FLAGS "-O2" CACHE STRING "")
