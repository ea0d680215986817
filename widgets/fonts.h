// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The faces the windows ask for, with their metric-compatible stand-ins.

#include <QFont>

// Arial (Liberation Sans where Arial is missing) at a pixel height.
QFont arialFont(int pixels, bool bold = false, bool italic = false);
// Arial (or its twin) in points, for printed pages.
QFont arialPointFont(qreal points, bool bold = false);
// The Windows "System" face: a bold sans serif of the same height.
QFont systemFont(int pixels, bool bold = true);
// MS Sans Serif: a plain sans serif of the same height.
QFont sansSerifFont(int pixels, bool bold = false);

// `font` narrowed just enough for `text` to fit `width` pixels, at the same
// height: a caption laid out for another face's metrics stays whole.
QFont fittedFont(const QFont &font, const QString &text, int width);

// Registers the fonts shipped in `folder` (the Windows installer's "fonts"
// beside the program), for a system that lacks them; nothing when there is
// no such folder.
void addShippedFonts(const QString &folder);
