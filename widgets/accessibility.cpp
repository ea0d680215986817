// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/accessibility.h"

#include "widgets/clockdisplay.h"
#include "widgets/colourbutton.h"
#include "widgets/lamp.h"
#include "widgets/scaleinstrument.h"
#include "widgets/valueindicator.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

#include <functional>
#include <optional>

namespace {

// A snapshot of what the widget shows. The reading function builds it afresh on every query, so
// each answer reflects the widget's current state.
struct Reading {
    QString caption; // the name when the widget has no accessible name
    QString text; // the value as shown
    // The Value interface is offered only when number is set. Minimum and maximum are reported
    // only when set, and otherwise as an invalid QVariant.
    std::optional<double> number, minimum, maximum;
    bool button = false; // pressed as a button: no value, a press action
};

// A hand-drawn instrument: its name, its value as text (the Text
// interface, which screen readers read out) and, where it is a number, as
// one (the Value interface).
class InstrumentAccessible : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleValueInterface {
public:
    InstrumentAccessible(QWidget *w, QAccessible::Role role, std::function<Reading()> read)
        : QAccessibleWidget(w, role)
        , m_read(std::move(read))
    {
    }

    // A button reading overrides the role given at construction, so a colour button that is not an
    // indicator is announced as a button instead of static text.
    QAccessible::Role role() const override { return m_read().button ? QAccessible::Button : QAccessibleWidget::role(); }

    QStringList actionNames() const override
    {
        return m_read().button ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        // The cast to QAbstractButton relies on the ColourButton reading being the only one that
        // sets button. Every other action goes to the default handling.
        if (m_read().button && action == pressAction())
            static_cast<QAbstractButton *>(widget())->click();
        else
            QAccessibleWidget::doAction(action);
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // An explicitly set accessible name wins. Otherwise the caption is used with
            // surrounding spaces trimmed; the lamp and the clock give an empty caption.
            return widget()->accessibleName().isEmpty() ? m_read().caption.trimmed() : widget()->accessibleName();
        case QAccessible::Value:
            return m_read().text;
        default:
            return QAccessibleWidget::text(t);
        }
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // A button reading hides the Text interface, leaving the name and the press action. The
        // PieGauge's empty reading still exposes it, with empty text.
        if (t == QAccessible::TextInterface && !m_read().button)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::ValueInterface && m_read().number)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The value's text, read only.
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        const QString all = m_read().text;
        // A negative end means up to the end of the text. For example, on "100,0 °C", start 2 and
        // end 5 take mid(2, 3), which is "0,0".
        return all.mid(start, end < 0 ? -1 : end - start);
    }
    int characterCount() const override { return int(m_read().text.size()); }
    // No glyph positions are kept, so every character reports the whole widget rectangle.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint &) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return QString();
    }

    // Falls back to zero when the current reading has no number.
    QVariant currentValue() const override { return m_read().number.value_or(0); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return m_read().maximum ? QVariant(*m_read().maximum) : QVariant(); }
    QVariant minimumValue() const override { return m_read().minimum ? QVariant(*m_read().minimum) : QVariant(); }
    QVariant minimumStepSize() const override { return QVariant(); }

private:
    std::function<Reading()> m_read;
};

QString withUnit(const QString &value, const QString &unit)
{
    return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
}

// Qt calls this factory with a class name. Returning nullptr for every name not listed below, and
// for any non-widget object, leaves those objects to Qt's other factories and its defaults.
QAccessibleInterface *instrumentAccessible(const QString &key, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    if (key == QLatin1String("ValueIndicator")) {
        // The static casts rely on the key being the name of the object's class or of one of its
        // bases.
        auto *v = static_cast<ValueIndicator *>(w);
        return new InstrumentAccessible(w, QAccessible::StaticText, [v] {
            // No scale bounds, so the Value interface reports a current value with no minimum or
            // maximum.
            return Reading{v->caption(), withUnit(v->valueText(), v->unit()), v->value(), {}, {}};
        });
    }
    // Both are read through ScaleInstrument, with its scale minimum and maximum as the value
    // bounds.
    if (key == QLatin1String("BarThermometer") || key == QLatin1String("DialMeter")) {
        auto *s = static_cast<ScaleInstrument *>(w);
        return new InstrumentAccessible(w, QAccessible::StaticText, [s] {
            return Reading{s->caption(), withUnit(s->valueText(), s->unit()), s->value(), s->scaleMin(), s->scaleMax()};
        });
    }
    if (key == QLatin1String("PieGauge")) {
        // It turns a step for every part of a download that arrives: an
        // activity, not a share of the whole.
        return new InstrumentAccessible(w, QAccessible::Animation, [] { return Reading{}; });
    }
    if (key == QLatin1String("Lamp")) {
        auto *l = static_cast<Lamp *>(w);
        return new InstrumentAccessible(w, QAccessible::StaticText, [l] {
            // Gives value text only, chosen by isLit. With no caption, the name comes only from
            // the accessible name.
            return Reading{QString(), l->isLit() ? QStringLiteral("encendida") : QStringLiteral("apagada"), {}, {}, {}};
        });
    }
    if (key == QLatin1String("ClockDisplay")) {
        auto *c = static_cast<ClockDisplay *>(w);
        return new InstrumentAccessible(w, QAccessible::StaticText, [c] { return Reading{QString(), c->text(), {}, {}, {}}; });
    }
    if (key == QLatin1String("ColourButton")) {
        // Its caption is painted, not its text; an indicator is lit or not.
        auto *b = static_cast<ColourButton *>(w);
        return new InstrumentAccessible(w, QAccessible::StaticText, [b] {
            Reading r{b->captionOff(), b->isOn() ? QStringLiteral("encendido") : QStringLiteral("apagado"), {}, {}, {}};
            // Indicators stay static text with the on or off wording. Other colour buttons become
            // pressable buttons without a Text interface.
            r.button = !b->isIndicator();
            return r;
        });
    }
    return nullptr;
}

} // namespace

void installInstrumentAccessibility()
{
    // Registers the factory with Qt, which asks it for an interface for each object that does not
    // have one yet.
    QAccessible::installFactory(instrumentAccessible);
}
