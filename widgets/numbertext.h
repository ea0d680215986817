// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws short numbers (digits, separators, sign, blank) right-aligned and
// vertically centred in a box, as QPainter::drawText would, but from glyphs
// looked up once per font: a readout that changes every second then costs no
// text layout. Any other character falls back to drawText.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>

class QPainter;
class QRect;

class NumberText {
public:
    explicit NumberText(const QFont &font = QFont());
    void setFont(const QFont &font);

    void drawRightAligned(QPainter &p, const QRect &box, const QString &text) const;

private:
    struct Glyph {
        quint32 index;
        qreal advance;
    };
    QFont m_font;
    QRawFont m_raw;
    qreal m_ascent = 0;
    qreal m_height = 0;
    QHash<QChar, Glyph> m_glyphs;
    // What the font's kerning adds between two characters, where it does
    // (Liberation Sans 2 kerns "11", 1.07 does not): drawText applies it.
    QHash<QPair<QChar, QChar>, qreal> m_kerning;
};
