// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about window: picture, product description, version, maker.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);

    // The 32 x 32, 16-colour picture: a flaming torch before a domed building.
    static QImage programIcon();

    QLabel *productLine2Label;
private:
    QFrame *panel;
    QLabel *iconLabel;
    QLabel *productLabel;
    QLabel *versionLabel;
    QLabel *developedByLabel;
    QLabel *makerLabel;
    QLabel *rightsLabel;
    QLabel *webLabel;
    QPushButton *okButton;
};
