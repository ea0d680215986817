// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gradient filling its parent's client area, behind every other control.

#include <QColor>
#include <QWidget>

class GradientBackground : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor edgeColor READ edgeColor WRITE setEdgeColor)
    Q_PROPERTY(QColor centreColor READ centreColor WRITE setCentreColor)
public:
    // Horizontal bands: centreColor along the middle line, edgeColor at top and bottom.
    GradientBackground(const QColor &edge, const QColor &centre, QWidget *parent);
    QColor edgeColor() const { return m_edge; }
    void setEdgeColor(const QColor &c);
    QColor centreColor() const { return m_centre; }
    void setCentreColor(const QColor &c);
    // What it paints under area (in its own coordinates), drawn from the
    // painter's origin at the painter's scale, with the pixels the window
    // shows: for a control that keeps a picture of itself over it.
    void drawArea(QPainter &p, const QRect &area) const;
    // Changes whenever what it paints may have: its colours or its size.
    quint64 generation() const { return m_generation; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintGradient(QPainter &p) const;

    QColor m_edge, m_centre;
    quint64 m_generation = 0;
};
