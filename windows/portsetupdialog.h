// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial port's setup dialog: port, speed, data bits, parity, stop bits,
// flow control. OK applies, Cancel keeps; it neither opens nor closes the port.

#include <QDialog>
#include <QStringList>

class QComboBox;
struct PortSettings;

class PortSetupDialog : public QDialog {
    Q_OBJECT
public:
    // `systemPorts` are offered beside the one set.
    PortSetupDialog(const PortSettings &settings, const QStringList &systemPorts, QWidget *parent = nullptr);
    PortSettings settings() const;

    // Shows the dialog modally preset with `settings`; true and the choice in
    // `settings` on OK.
    static bool edit(PortSettings &settings, const QStringList &systemPorts, QWidget *parent);

private:
    QComboBox *port;
    QComboBox *speed;
    QComboBox *dataBits;
    QComboBox *parity;
    QComboBox *stopBits;
    QComboBox *flowControl;
};
