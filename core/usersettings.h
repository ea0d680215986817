// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's settings: one INI file, $XDG_CONFIG_HOME/VIRDELO/VIRDELO.conf
// (~/.config/VIRDELO/VIRDELO.conf by default), with Spanish key names, that a
// user can read, comment and copy. The program reads it, and writes it only
// when the user accepts the "Canales" window. What the program remembers by
// itself (the port, folders, window places, toggles) goes to a file of its
// own beside it, VIRDELO-estado.conf, so that writing it can never damage
// what the user wrote. With neither file, everything behaves as specified.

#include "core/errors.h"

#include <QSettings>
#include <QVariant>

#include <memory>

// The user's settings file.
QString userSettingsPath();
// For reading (a file in Latin-1 is read as Latin-1). Nothing writes
// through it: changes go to the file line by line (core/inifile.h).
std::unique_ptr<QSettings> openUserSettings();
// Why the user's settings file cannot take a change: it cannot be read (a
// file written whole would lose what it holds), or it or its folder is
// read-only (its owner marked it so); else empty.
QString userSettingsReadOnlyReason();

// A remembered value: from the state file, else (as earlier versions kept
// them there) from the user's settings, else `fallback`.
QVariant rememberedValue(const QString &key, const QVariant &fallback = QVariant());
// Into the state file only. A file or folder that cannot be written is told
// once, with the file and the reason.
void remember(const QString &key, const QVariant &value);

// The user's settings file exists and cannot be read: told once per run;
// else none.
Problem unreadableSettings();

// The port last connected to.
inline constexpr char kLastPortKey[] = "puerto/nombre";
