// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/scaleinstrument.h"

#include "widgets/announce.h"

#include "core/formats.h"
#include "widgets/changed.h"

#include <cmath>

// The caption starts empty and the pattern at its default; everything else comes from scale.
ScaleInstrument::ScaleInstrument(const Scale &scale, QWidget *parent)
    : QWidget(parent)
    , m_value(scale.value)
    , m_min(scale.min)
    , m_max(scale.max)
    , m_steps(scale.steps)
    , m_subSteps(scale.subSteps)
    , m_unit(scale.unit)
{
}

// Scale properties repaint through assignAndUpdate. Only when it reports a change do they call
// scaleChanged(), so a subclass drops what it drew from the scale.
template <typename T, typename V>
void ScaleInstrument::setScaleProperty(T &member, V &&value)
{
    if (assignAndUpdate(this, member, std::forward<V>(value)))
        scaleChanged();
}

void ScaleInstrument::setValue(double v)
{
    // NaN compares unequal to itself. A NaN after a NaN is treated here as no change, so it is
    // neither announced nor signalled.
    if (std::isnan(v) && std::isnan(m_value))
        return; // still no value
    if (assignAndUpdate(this, m_value, v)) {
        announceValue(this, v);
        emit valueChanged(v);
    }
}

void ScaleInstrument::setCaption(const QString &c) { setScaleProperty(m_caption, c); }
void ScaleInstrument::setScaleMin(double v) { setScaleProperty(m_min, v); }
void ScaleInstrument::setScaleMax(double v) { setScaleProperty(m_max, v); }
void ScaleInstrument::setSteps(int s) { setScaleProperty(m_steps, s); }
void ScaleInstrument::setSubSteps(int s) { setScaleProperty(m_subSteps, s); }
void ScaleInstrument::setUnit(const QString &u) { setScaleProperty(m_unit, u); }
// The pattern only changes how the value is written, not the scale, so scaleChanged() is not
// called.
void ScaleInstrument::setPattern(const QString &p) { assignAndUpdate(this, m_pattern, p); }

QString ScaleInstrument::valueText() const
{
    // NaN: a value out of range (a thermocouple beyond its table).
    if (std::isnan(m_value))
        return QStringLiteral("-");
    // The written value depends on m_pattern, so setPattern repaints without touching anything
    // drawn from the scale.
    return formatPicture(m_value, m_pattern);
}
