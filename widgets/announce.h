// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A new value of an instrument drawn by hand, told to assistive technology
// as Qt tells its own widgets' (nothing is done while none listens).

class QWidget;

void announceValue(QWidget *widget, double value);
