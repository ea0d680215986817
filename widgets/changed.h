// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Compare, then update: a setter changes its member and schedules a repaint
// only when the value differs, so an unchanged reading costs no painting.

#include <QLineEdit>
#include <QWidget>

#include <utility>

template <typename T, typename V>
bool assignAndUpdate(QWidget *widget, T &member, V &&value)
{
    if (member == value)
        return false;
    member = std::forward<V>(value);
    widget->update();
    return true;
}

// A line edit's text, replaced only when it differs; the cursor goes to the start.
inline bool setTextIfChanged(QLineEdit *edit, const QString &text)
{
    if (edit->text() == text)
        return false;
    edit->setText(text);
    edit->setCursorPosition(0);
    return true;
}
