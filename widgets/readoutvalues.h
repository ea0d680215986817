// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the numbers of a set of readouts that change together (the sixteen
// channels, at every frame) in one paint: a widget of their parent's, above
// them and shaped to their value boxes alone. A readout's new value still
// asks for its box to be repainted, and what shows there is this widget:
// a frame then costs one painter and one widget's paint instead of one for
// each readout, with the pixels each readout would draw.

#include <QList>
#include <QPointer>
#include <QWidget>

class ValueIndicator;

class ReadoutValues : public QWidget {
    Q_OBJECT
public:
    // Over the readouts added, which must share its parent.
    explicit ReadoutValues(QWidget *parent);
    void add(ValueIndicator *readout);

protected:
    void paintEvent(QPaintEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Its shape follows the readouts' value boxes wherever they are.
    void fitToBoxes();

    QList<QPointer<ValueIndicator>> m_readouts;
};
