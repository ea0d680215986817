// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Indicator lamp: lime when lit, button face when out. Not clickable.

#include <QPixmap>
#include <QPoint>
#include <QWidget>

class GradientBackground;

class Lamp : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool lit READ isLit WRITE setLit)
public:
    explicit Lamp(QWidget *parent = nullptr);
    bool isLit() const { return m_lit; }
    // Painted with the window's next paint: a frame that arrives in pieces
    // shows the lamp lit until it is whole. Lit and put out again before the
    // events run (a frame in one piece), it is painted out as it was.
    void setLit(bool lit);
    // Lit or put out without asking for a paint, and painted at once by
    // paintIfChanged(): lit by the first bytes of a frame and painted when
    // they are handled, the lamp costs the event loop no wake-up of its own,
    // and a frame in one piece never paints it lit.
    void setLitHeld(bool lit) { m_lit = lit; }
    void paintIfChanged();
    // The background it stands on: its looks are then kept already drawn
    // over that background, so that each of its paints is one opaque copy
    // and nothing under it is painted again. It must outlive the lamp.
    void setBackdrop(const GradientBackground *backdrop);
    QSize sizeHint() const override { return {28, 34}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_lit = false;
    bool m_painted = false; // the state last painted
    // Each state drawn once: the lamp changes twice a frame.
    QPixmap m_look[2];
    const GradientBackground *m_backdrop = nullptr;
    // The looks over the backdrop, and what they were drawn for.
    QPixmap m_onBackdrop[2];
    quint64 m_backdropGeneration = 0;
    QPoint m_backdropAt;
};
