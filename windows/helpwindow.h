// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window: a short guide to the program in an editable text box.

#include <QDialog>

class GradientBackground;
class QPlainTextEdit;

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // The guide as the program starts with it, 25 lines.
    static QString helpText();

private:
    GradientBackground *background;
    QPlainTextEdit *guideText;
};
