// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws short numbers (digits, separators, sign, blank, the separators of a
// date and a time) right-aligned and vertically centred in a box, as
// QPainter::drawText would, but from glyphs looked up once per font: a
// readout that changes every second then costs no text layout. Any other
// character falls back to drawText.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRawFont>

#include <array>
#include <vector>

class QPainter;
class QRect;

class NumberText {
    struct Cell;

public:
    explicit NumberText(const QFont &font = QFont());
    void setFont(const QFont &font);

    // On a box that shows one plain colour (background), the number may be
    // put together from pictures of each glyph at each of its positions
    // within a pixel: the same pixels, without blending every glyph at every
    // paint (most of what a readout's new value costs).
    void drawRightAligned(QPainter &p, const QRect &box, const QString &text, const QColor &background = QColor()) const;
    // The whole of area filled with background and the text drawn over it,
    // right-aligned in box (within area), in one picture when it can: what
    // a readout's value box shows.
    void fillAndDrawRightAligned(QPainter &p, const QRect &area, const QRect &box, const QString &text,
                                 const QColor &background) const;

    // The same pictures, the text starting at the box's left edge with its
    // baseline that far below the box's top (where a line edit puts it), in
    // two steps: place() says whether it can be drawn so, drawing nothing,
    // and draw() draws what place() laid out with the same painter.
    static constexpr int kMaxLength = 24;
    struct Placed {
        const Cell *cells[kMaxLength];
        int columns[kMaxLength];
        qsizetype count = 0;
        int first = 0; // the ink's columns from the box's left
        int last = 0;
    };
    bool place(const QPainter &p, const QRect &box, qreal baseline, const QString &text, const QColor &background,
               Placed &placed) const;
    void draw(QPainter &p, const QRect &box, const QColor &background, const Placed &placed) const;

private:
    // The characters drawn from glyphs, each at a slot of its own: tables,
    // not hashes, since a readout's paint looks each one up.
    static constexpr int kSlots = 17;
    static int slotOf(QChar c);

    // A glyph drawn alone on the background at one 1/64-pixel phase: the
    // columns its ink covers, from inkLeft pixels right of where it stands.
    struct Cell {
        QImage ink;
        int inkLeft = 0;
        bool usable = false; // false: ink above or below the box
        bool made = false;
    };
    // The baseline's distance below a box's top that centres the font's
    // height in it, as drawText does.
    qreal centredBaseline(const QRect &box) const { return (box.height() - m_height) / 2 + m_ascent; }
    // From the box's left (left aligned) or right.
    bool placeCells(const QPainter &p, const QRect &box, qreal baseline, bool fromLeft, const QString &text,
                    const QColor &background, Placed &placed) const;
    // The picture of what was placed, from column first to last of box
    // and as high as it, drawn at box's top left plus first.
    void drawColumns(QPainter &p, const QRect &box, const QColor &background, const Placed &placed, int first,
                     int last) const;
    const Cell &cell(int slot, int phase, int boxHeight, qreal baseline, const QColor &pen, const QColor &background,
                     QImage::Format format) const;

    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
        bool present = false; // false: the font lacks it
    };
    QFont m_font;
    QRawFont m_raw;
    qreal m_ascent = 0;
    qreal m_height = 0;
    std::array<Glyph, kSlots> m_glyphs;
    // What the font's kerning adds between two characters, where it does
    // (Liberation Sans 2 kerns "11", 1.07 does not): drawText applies it.
    std::array<std::array<qreal, kSlots>, kSlots> m_kerning{};
    // Every advance and kerning a whole number of 64ths of a pixel: the
    // pictures' phases are exact (else the glyphs are drawn).
    bool m_sixtyFourths = false;
    // For one pen, background, box height, baseline and target format; kept
    // until the font or one of those changes.
    struct CellKey {
        QRgb pen = 0;
        QRgb background = 0;
        int boxHeight = -1;
        qreal baseline = 0;
        int format = 0;
        bool operator==(const CellKey &o) const
        {
            return pen == o.pen && background == o.background && boxHeight == o.boxHeight && baseline == o.baseline
                   && format == o.format;
        }
    };
    mutable CellKey m_cellKey;
    mutable std::vector<Cell> m_cells; // by slot * 64 + phase
    mutable QImage m_number;           // the number put together, kept for its memory
};
