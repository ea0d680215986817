// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window of the additions opens where the user last left it, in any run:
// its place is kept in the user's settings, group "ventanas", under its
// object name.

class QWidget;

void rememberPlace(QWidget *window);
