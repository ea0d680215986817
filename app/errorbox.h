// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error box, where errors escaping a handler are shown, and the language
// of Qt's own dialogs.

// Makes the error box the destination of reportError().
void installErrorBox();

// Qt's own dialogs (files, printing, page setup) in Spanish, as the rest of
// the program. False when the translations are not installed.
bool installQtSpanish();
