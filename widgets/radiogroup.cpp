// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/radiogroup.h"

#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QStringList &items, QWidget *parent)
    : QGroupBox(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        b->setObjectName(QStringLiteral("RadioItem%1").arg(i));
        // The button's id is its index, so checkedId() gives the index, or -1 when nothing is
        // checked.
        m_group.addButton(b, i);
        m_buttons << b;
        layout->addWidget(b);
    }
    // idToggled also fires for the button being unchecked; only the newly checked one is reported.
    connect(&m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit itemChanged(id);
    });
}

int RadioGroup::itemIndex() const
{
    return m_group.checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // Already chosen, including -1 with nothing checked: nothing changes and nothing is emitted.
    if (index == itemIndex())
        return;
    if (index < 0 || index >= m_buttons.size()) {
        // An exclusive group will not uncheck its last button by itself.
        m_group.setExclusive(false);
        for (auto *b : m_buttons)
            b->setChecked(false);
        // Exclusivity back on. Unchecking everything emits no itemChanged, because only a checked
        // button is reported.
        m_group.setExclusive(true);
        return;
    }
    m_buttons.at(index)->setChecked(true);
}
