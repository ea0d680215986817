// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 120-degree dial meter with a coloured three-part scale arc and a value that
// can be read back. The static face (bevels, arc, ticks, labels, caption) is
// drawn once and kept until the size or the scale changes.

#include "widgets/scaleinstrument.h"

#include <QPixmap>

class DialMeter : public ScaleInstrument {
    Q_OBJECT
public:
    explicit DialMeter(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void scaleChanged() override { m_face = QPixmap(); }

private:
    struct Layout;
    Layout layout() const;
    void drawFace(QPainter &p, const Layout &l) const;

    QPixmap m_face;
};
