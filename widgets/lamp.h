// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Indicator lamp: lime when lit, button face when out. Not clickable.

#include <QWidget>

class Lamp : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool lit READ isLit WRITE setLit)
public:
    explicit Lamp(QWidget *parent = nullptr);
    bool isLit() const { return m_lit; }
    // Repainted once the current event is over, and only when the state then
    // differs from what is on the screen: a frame that arrives in pieces
    // shows the lamp lit until it is whole; one that arrives at once costs no
    // painting.
    void setLit(bool lit);
    QSize sizeHint() const override { return {28, 34}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_lit = false;
    bool m_painted = false;
    bool m_checkPending = false;
};
