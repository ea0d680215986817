// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>

#include <functional>

class QPainter;
class QWidget;

// Draws a bevel of the given width inside rect; returns the rect inside it.
QRect drawBevel(QPainter &p, const QRect &rect, int width, bool raised);

// Fills rect with a gradient from `from` at the top to `to` at the bottom.
void fillVertical(QPainter &p, const QRect &rect, const QColor &from, const QColor &to);

// What does not change between paints of `widget`, kept in `face`: drawn by
// `draw` again only when the widget's size or pixel ratio changed (on a
// transparent ground when `transparent`), or when `face` was emptied.
const QPixmap &cachedFace(QPixmap &face, const QWidget &widget, bool transparent,
                          const std::function<void(QPainter &)> &draw);

// The keyboard focus on a drawn control: a dotted frame just inside `rect`,
// black over white so that it shows on any face.
void drawFocusMark(QPainter &p, const QRect &rect);
