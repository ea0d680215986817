// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Digital value readout: caption above a black value box, unit beside it.

#include <QColor>
#include "widgets/numbertext.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class ValueIndicator : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(QString unit READ unit WRITE setUnit)
    Q_PROPERTY(QString pattern READ pattern WRITE setPattern)
    Q_PROPERTY(QFont valueFont READ valueFont WRITE setValueFont)
    Q_PROPERTY(QColor valueColor READ valueColor WRITE setValueColor)
public:
    explicit ValueIndicator(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &c);
    double value() const { return m_value; }
    QString unit() const { return m_unit; }
    void setUnit(const QString &u);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &p);
    QFont valueFont() const { return m_valueFont; }
    void setValueFont(const QFont &f);
    QColor valueColor() const { return m_valueColor; }
    void setValueColor(const QColor &c);

    QString valueText() const;
    // Where the number stands, and the number drawn there with a painter
    // on which this readout's top left is at origin: what a new value
    // repaints.
    QRect valueArea() const { return valueBox(); }
    void paintValue(QPainter &p, QPoint origin = QPoint()) const;
    // A widget of the same parent that draws the number over this readout's
    // box (ReadoutValues): a new value is then repainted there.
    void setValueOverlay(QWidget *overlay) { m_valueOverlay = overlay; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

public slots:
    void setValue(double v);

signals:
    // The value box may have moved within the readout (a new size, font,
    // caption or unit).
    void valueAreaChanged();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    // Where the number stands; a new value repaints only this.
    QRect valueBox() const;
    QRect measureValueBox() const;
    void invalidateFace();
    // The number painted again, where it shows.
    void repaintValue();
    // Everything but the number, cached until the size, font, caption or unit change.
    void drawFace(QPainter &p) const;

    QPixmap m_face;
    mutable QRect m_valueBox; // null until measured
    QString m_caption;
    double m_value = 50;
    QString m_unit = QStringLiteral("mV");
    QString m_pattern = QStringLiteral("##00");
    QFont m_valueFont;
    NumberText m_valueText;
    QColor m_valueColor = QColor(0, 255, 0);
    QPointer<QWidget> m_valueOverlay;
};
