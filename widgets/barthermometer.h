// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Vertical bar thermometer: caption, coloured bar against a scale, value text.

#include "widgets/scaleinstrument.h"

#include <QColor>

class BarThermometer : public ScaleInstrument {
    Q_OBJECT
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor)
public:
    explicit BarThermometer(QWidget *parent = nullptr);

    QColor barColor() const { return m_barColor; }
    void setBarColor(const QColor &c);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_barColor = Qt::blue;
};
