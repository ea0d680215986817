// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the bar thermometer and the dial share: a value on a scale from
// scaleMin to scaleMax with major steps and sub-steps, a caption, a unit and
// the picture pattern the value is written with.

#include <QWidget>

class ScaleInstrument : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(double scaleMin READ scaleMin WRITE setScaleMin)
    Q_PROPERTY(double scaleMax READ scaleMax WRITE setScaleMax)
    Q_PROPERTY(int steps READ steps WRITE setSteps)
    Q_PROPERTY(int subSteps READ subSteps WRITE setSubSteps)
    Q_PROPERTY(QString unit READ unit WRITE setUnit)
    Q_PROPERTY(QString pattern READ pattern WRITE setPattern)
public:
    struct Scale {
        double min;
        double max;
        int steps;
        int subSteps;
        QString unit;
        double value;
    };
    ScaleInstrument(const Scale &scale, QWidget *parent = nullptr);

    double value() const { return m_value; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &c);
    double scaleMin() const { return m_min; }
    void setScaleMin(double v);
    double scaleMax() const { return m_max; }
    void setScaleMax(double v);
    int steps() const { return m_steps; }
    void setSteps(int s);
    int subSteps() const { return m_subSteps; }
    void setSubSteps(int s);
    QString unit() const { return m_unit; }
    void setUnit(const QString &u);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &p);

    // The value in the picture pattern, with the format settings' separator.
    QString valueText() const;

public slots:
    void setValue(double v);

signals:
    void valueChanged(double value);

protected:
    // The scale (limits, steps, unit, caption) changed: anything drawn from
    // it alone is stale.
    virtual void scaleChanged() {}

private:
    template <typename T, typename V>
    void setScaleProperty(T &member, V &&value);

    double m_value;
    QString m_caption;
    double m_min, m_max;
    int m_steps, m_subSteps;
    QString m_unit;
    QString m_pattern = QStringLiteral("##0.0");
};
