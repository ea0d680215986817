// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line edit whose text, a number, a date or a time, is replaced every
// second (the logger's clock). While it is not being edited it draws the
// text from pictures of its glyphs instead of laying it out at each paint,
// but only once a picture of it drawn that way has been found identical to
// one drawn as a line edit draws itself, for its size, font, colours, scale
// and length of text; else, and whenever it is being edited, it is painted
// as any line edit.

#include "widgets/numbertext.h"

#include <QLineEdit>

class ReadoutEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ReadoutEdit(const QString &text, QWidget *parent = nullptr);
    // Whether its last paint drew the text from glyph pictures.
    bool paintedFromPictures() const { return m_paintedFromPictures; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    // What the comparison of the two ways depended on.
    struct Look {
        QSize size;
        QFont font;
        QRgb text = 0;
        QRgb base = 0;
        qint64 palette = 0;
        qreal ratio = 0;
        const QStyle *style = nullptr;
        QMargins margins;
        int alignment = 0;
        qsizetype length = -1;
        bool frame = false;
        bool readOnly = false;
        bool enabled = false;
        bool operator==(const Look &o) const;
    };
    Look look() const;
    // Where a line edit puts its text, for the look compared.
    struct Placement {
        QRect contents;
        QRect line;
        qreal baseline = 0;
    };
    Placement placement() const;
    // Nothing that only a line edit's own paint draws: a cursor, a
    // selection, a placeholder, a hidden or right-to-left text.
    bool plainText() const;
    bool paintFromPictures(const Placement &where);
    void compareTheTwoWays();

    NumberText m_number;
    Look m_compared;      // the look last compared
    bool m_same = false;  // and whether the two ways drew the same
    Placement m_placement; // for that look
    bool m_comparisonQueued = false;
    enum class Way { Chosen, LineEdit, Pictures } m_way = Way::Chosen;
    bool m_paintedFromPictures = false;
};
