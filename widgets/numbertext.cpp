// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/numbertext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRect>

namespace {
const QString kCharacters = QStringLiteral("0123456789,.-+ ");
}

NumberText::NumberText(const QFont &font)
{
    setFont(font);
}

void NumberText::setFont(const QFont &font)
{
    m_font = font;
    m_raw = QRawFont::fromFont(font);
    m_glyphs.clear();
    m_kerning.clear();
    const QFontMetricsF metrics(font);
    m_ascent = metrics.ascent();
    m_height = metrics.ascent() + metrics.descent();
    if (!m_raw.isValid())
        return;
    const QList<quint32> indexes = m_raw.glyphIndexesForString(kCharacters);
    if (indexes.size() != kCharacters.size())
        return;
    for (int i = 0; i < kCharacters.size(); ++i) {
        // A character the font lacks would be drawn from a fallback font.
        if (indexes[i] == 0)
            continue;
        m_glyphs.insert(kCharacters[i], Glyph{indexes[i], metrics.horizontalAdvance(kCharacters[i])});
    }
    for (QChar a : kCharacters) {
        for (QChar b : kCharacters) {
            const qreal kern = metrics.horizontalAdvance(QString(a) + b) - metrics.horizontalAdvance(a)
                - metrics.horizontalAdvance(b);
            if (kern != 0)
                m_kerning.insert({a, b}, kern);
        }
    }
}

void NumberText::drawRightAligned(QPainter &p, const QRect &box, const QString &text) const
{
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    QChar previous;
    for (QChar c : text) {
        const auto it = m_glyphs.constFind(c);
        if (it == m_glyphs.cend()) {
            p.setFont(m_font);
            p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
            return;
        }
        if (!previous.isNull())
            x += m_kerning.value({previous, c}, 0);
        previous = c;
        indexes << it->index;
        positions << QPointF(x, 0);
        x += it->advance;
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    const QPointF origin(box.x() + box.width() - x, box.y() + (box.height() - m_height) / 2 + m_ascent);
    p.drawGlyphRun(origin, run);
}
