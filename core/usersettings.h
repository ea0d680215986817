// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's settings: one INI file, $XDG_CONFIG_HOME/VIRDELO/VIRDELO.conf
// (~/.config/VIRDELO/VIRDELO.conf by default), with Spanish key names, that a
// user can read and copy. With no file, everything behaves as specified.

#include <QSettings>

#include <memory>

std::unique_ptr<QSettings> openUserSettings();

// The port last connected to.
inline constexpr char kLastPortKey[] = "puerto/nombre";
