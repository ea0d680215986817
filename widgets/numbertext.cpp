// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/numbertext.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Each character's place in this string equals the slot slotOf gives it, and setFont reads the
// glyphs in this order.
const QString kCharacters = QStringLiteral("0123456789,.-+ :/");

// The font's advances and kerning are whole 64ths of a pixel (FreeType's
// unit), so a glyph's place in 64ths is exact and its phase well defined.
bool inSixtyFourths(qreal v)
{
    // For example, an advance of 8.5 gives 544 (exact), while 8.01 gives 512.64 (not exact).
    const qreal scaled = v * 64;
    return scaled == std::round(scaled);
}
} // namespace

// Any other character gives -1, which sends the caller to drawText or makes placing fail.
int NumberText::slotOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    switch (u) {
    case u',': return 10;
    case u'.': return 11;
    case u'-': return 12;
    case u'+': return 13;
    case u' ': return 14;
    case u':': return 15;
    case u'/': return 16;
    default: return -1;
    }
}

NumberText::NumberText(const QFont &font)
{
    setFont(font);
}

void NumberText::setFont(const QFont &font)
{
    Q_ASSERT(kCharacters.size() == kSlots);
    // Every table and cached cell below depends on the font, so all of them start again from
    // empty.
    m_font = font;
    m_raw = QRawFont::fromFont(font);
    m_glyphs = {};
    m_kerning = {};
    m_cells.clear();
    m_cellKey = CellKey();
    m_sixtyFourths = false;
    const QFontMetricsF metrics(font);
    m_ascent = metrics.ascent();
    // Ascent plus descent is the height that centredBaseline centres in a box.
    m_height = metrics.ascent() + metrics.descent();
    // Without a usable raw font no glyph is present and m_sixtyFourths stays false, so every call
    // draws through drawText.
    if (!m_raw.isValid())
        return;
    const QList<quint32> indexes = m_raw.glyphIndexesForString(kCharacters);
    if (indexes.size() != kCharacters.size())
        return;
    for (int i = 0; i < kSlots; ++i) {
        // A character the font lacks would be drawn from a fallback font.
        if (indexes[i] != 0)
            m_glyphs[size_t(slotOf(kCharacters[i]))] = Glyph{indexes[i], metrics.horizontalAdvance(kCharacters[i]), true};
    }
    bool exact = true;
    for (QChar a : kCharacters) {
        for (QChar b : kCharacters) {
            // Kerning is what the pair measures beyond its two characters: if "11" measures 17.0
            // and "1" 8.9, the pair kerns by -0.8.
            const qreal kern = metrics.horizontalAdvance(QString(a) + b) - metrics.horizontalAdvance(a)
                - metrics.horizontalAdvance(b);
            m_kerning[size_t(slotOf(a))][size_t(slotOf(b))] = kern;
            exact = exact && inSixtyFourths(kern);
        }
    }
    // Asked once here, not at every paint.
    m_sixtyFourths = exact && std::all_of(m_glyphs.cbegin(), m_glyphs.cend(), [](const Glyph &g) {
        return inSixtyFourths(g.advance);
    });
}

void NumberText::drawRightAligned(QPainter &p, const QRect &box, const QString &text, const QColor &background) const
{
    // An invalid background means no plain colour is promised, so the cell pictures are not tried.
    if (background.isValid()) {
        Placed placed;
        if (placeCells(p, box, centredBaseline(box), false, text, background, placed)) {
            draw(p, box, background, placed);
            return;
        }
    }
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    int previous = -1;
    for (QChar c : text) {
        const int slot = slotOf(c);
        // One unknown or absent character sends the whole text to drawText, not a mix of glyphs
        // and text.
        if (slot < 0 || !m_glyphs[size_t(slot)].present) {
            p.setFont(m_font);
            p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
            return;
        }
        if (previous >= 0)
            x += m_kerning[size_t(previous)][size_t(slot)];
        previous = slot;
        indexes << m_glyphs[size_t(slot)].index;
        positions << QPointF(x, 0);
        x += m_glyphs[size_t(slot)].advance;
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    // The run ends at the box's right edge: with box x 10, width 50 and a run 30 wide, it starts
    // at x 30.
    const QPointF origin(box.x() + box.width() - x, box.y() + centredBaseline(box));
    p.drawGlyphRun(origin, run);
}

const NumberText::Cell &NumberText::cell(int slot, int phase, int boxHeight, qreal baseline, const QColor &pen,
                                         const QColor &background, QImage::Format format) const
{
    // Made on first use: 17 slots times 64 phases, each cell filled when first asked for.
    if (m_cells.empty())
        m_cells.resize(size_t(kSlots) * 64);
    Cell &made = m_cells[size_t(slot) * 64 + size_t(phase)];
    if (made.made)
        return made;
    // Drawn as a glyph run draws it, with room around to find its ink.
    constexpr int margin = 8;
    const Glyph &g = m_glyphs[size_t(slot)];
    // The 8-pixel margin on every side lets ink that falls outside the advance or the box be seen
    // and measured.
    const int width = int(std::ceil(g.advance)) + 2 * margin;
    QImage room(width, boxHeight + 2 * margin, format);
    room.fill(background);
    {
        QPainter q(&room);
        q.setPen(pen);
        QGlyphRun run;
        run.setRawFont(m_raw);
        run.setGlyphIndexes({g.index});
        run.setPositions({QPointF(0, 0)});
        // The phase moves the glyph by 64ths of a pixel: phase 32 draws it half a pixel to the
        // right.
        q.drawGlyphRun(QPointF(margin + phase / 64.0, margin + baseline), run);
    }
    // The corner pixel lies in the margin and holds the background as this format stores it, so
    // anything else counts as ink.
    const quint32 plain = *reinterpret_cast<const quint32 *>(room.constScanLine(0));
    int left = width, right = -1;
    bool outside = false;
    for (int y = 0; y < room.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(room.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (line[x] == plain)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            // Ink in the top or bottom margin would be cut off by the box, so such a cell is
            // marked unusable.
            outside = outside || y < margin || y >= margin + boxHeight;
        }
    }
    made.made = true;
    made.usable = !outside;
    if (right >= left) {
        // Only the box's rows and the inked columns are kept; a blank glyph such as space leaves
        // ink null and is skipped later.
        made.ink = room.copy(left, margin, right - left + 1, boxHeight);
        // Measured from the glyph's pixel, and negative when ink starts left of it.
        made.inkLeft = left - margin;
    }
    return made;
}

bool NumberText::place(const QPainter &p, const QRect &box, qreal baseline, const QString &text,
                       const QColor &background, Placed &placed) const
{
    return placeCells(p, box, baseline, true, text, background, placed);
}

bool NumberText::placeCells(const QPainter &p, const QRect &box, qreal baseline, bool fromLeft, const QString &text,
                            const QColor &background, Placed &placed) const
{
    // Only where the target's pixels are the painter's: no scaling, whole
    // pixel offsets, plain solid text over.
    const QTransform &t = p.transform();
    const QPen &pen = p.pen();
    if (!m_sixtyFourths || text.isEmpty() || p.device()->devicePixelRatioF() != 1 || t.type() > QTransform::TxTranslate
        || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) || p.opacity() != 1
        || p.compositionMode() != QPainter::CompositionMode_SourceOver || pen.style() != Qt::SolidLine)
        return false;
    // The format is read only from an image target; any other device is treated as RGB32.
    const QPaintDevice *target = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const QImage::Format format = target && target->devType() == QInternal::Image
                                      ? static_cast<const QImage *>(target)->format()
                                      : QImage::Format_RGB32;
    // drawColumns copies 4 bytes per pixel, so only these 32-bit formats can be put together.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32)
        return false;
    const QColor penColour = pen.color();
    // A change of pen, background, box height, baseline or format drops every cell made for the
    // old key.
    const CellKey key{penColour.rgba(), background.rgba(), box.height(), baseline, int(format)};
    if (!(key == m_cellKey)) {
        m_cells.clear();
        m_cellKey = key;
    }
    // Where each glyph stands, in 64ths of a pixel from the box's left, as
    // a glyph run places it.
    const qsizetype length = text.size();
    if (length > kMaxLength)
        return false;
    const QChar *chars = text.constData();
    int glyphSlot[kMaxLength];
    qint64 at[kMaxLength];
    qint64 x = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const int slot = slotOf(chars[i]);
        if (slot < 0 || !m_glyphs[size_t(slot)].present)
            return false;
        if (i > 0)
            x += qint64(m_kerning[size_t(glyphSlot[i - 1])][size_t(slot)] * 64);
        glyphSlot[i] = slot;
        at[i] = x;
        x += qint64(m_glyphs[size_t(slot)].advance * 64);
    }
    // Right-aligned: in a 40-pixel box, a text 20.5 pixels wide (1312 64ths) starts at 2560 - 1312
    // = 1248, which is 19.5 pixels.
    const qint64 start = fromLeft ? 0 : qint64(box.width()) * 64 - x;
    // Each glyph's ink, left to right; glyphs whose ink would share a column
    // or leave the box are drawn as glyphs.
    int previousEnd = 0;
    placed.first = box.width();
    placed.last = 0;
    placed.count = length;
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 place = start + at[i];
        // The low 6 bits are the phase within a pixel and the rest are the whole pixel; a text
        // wider than the box gives a negative column, which the check below rejects because
        // previousEnd starts at 0.
        const Cell &c = cell(glyphSlot[i], int(place & 63), box.height(), baseline, penColour, background, format);
        if (!c.usable)
            return false;
        placed.cells[i] = &c;
        placed.columns[i] = int(place >> 6) + c.inkLeft;
        if (c.ink.isNull())
            continue;
        // Overlapping or overflowing ink would be copied over its neighbour or past the picture,
        // so the text is drawn as glyphs instead.
        if (placed.columns[i] < previousEnd || placed.columns[i] + c.ink.width() > box.width())
            return false;
        previousEnd = placed.columns[i] + c.ink.width();
        // From the first ink to the last: the rest of the box stays as it is.
        placed.first = qMin(placed.first, placed.columns[i]);
        placed.last = previousEnd;
    }
    return true;
}

void NumberText::draw(QPainter &p, const QRect &box, const QColor &background, const Placed &placed) const
{
    // Only blanks: nothing is drawn and the box keeps its pixels.
    if (placed.last <= placed.first)
        return; // blanks only
    drawColumns(p, box, background, placed, placed.first, placed.last);
}

void NumberText::fillAndDrawRightAligned(QPainter &p, const QRect &area, const QRect &box, const QString &text,
                                         const QColor &background) const
{
    Placed placed;
    // With box inside area and as high, the columns from -left to area's width cover all of area,
    // so the fill and the number become one picture.
    if (area.contains(box) && area.height() == box.height()
        && placeCells(p, box, centredBaseline(box), false, text, background, placed)) {
        const int left = box.x() - area.x();
        drawColumns(p, box, background, placed, -left, area.width() - left);
        return;
    }
    p.fillRect(area, background);
    drawRightAligned(p, box, text, background);
}

void NumberText::drawColumns(QPainter &p, const QRect &box, const QColor &background, const Placed &placed, int first,
                             int last) const
{
    // The format the cells were made in, so the 4-byte rows copy into it unchanged.
    const QImage::Format format = QImage::Format(m_cellKey.format);
    const QSize size(last - first, box.height());
    // The image is remade only when its size or format changes; otherwise its memory is reused.
    if (m_number.size() != size || m_number.format() != format)
        m_number = QImage(size, format);
    m_number.fill(background);
    uchar *to = m_number.bits();
    const qsizetype toStride = m_number.bytesPerLine();
    for (qsizetype i = 0; i < placed.count; ++i) {
        const QImage &ink = placed.cells[i]->ink;
        if (ink.isNull())
            continue;
        const uchar *from = ink.constBits();
        const qsizetype fromStride = ink.bytesPerLine();
        const size_t bytes = size_t(ink.width()) * 4;
        // 4 bytes per pixel, offset from the picture's first column.
        uchar *row = to + qsizetype(placed.columns[i] - first) * 4;
        for (int y = 0; y < size.height(); ++y, row += toStride, from += fromStride)
            std::memcpy(row, from, bytes);
    }
    const QPainter::CompositionMode mode = p.compositionMode();
    // Source copies the picture's pixels, background included, so nothing under it is blended.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(box.x() + first, box.y()), m_number);
    p.setCompositionMode(mode);
}
