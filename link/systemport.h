// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SerialPort over the system's own serial devices: real RS-232 ports, USB
// adapters and pseudo-terminals. QSerialPort on Linux (systemport_qt.cpp), the
// Win32 communications API on Windows (systemport_win.cpp).

#include "link/serialport.h"

#include <QStringList>

#include <memory>

class SystemPort : public SerialPort {
    Q_OBJECT
public:
    explicit SystemPort(QObject *parent = nullptr);
    ~SystemPort() override;

    bool isOpen() const override;
    // How received bytes are noticed: "eventos" (the system tells, the normal
    // case) or "sondeo" (read every 10 ms, where the driver cannot wait for a
    // character). Empty while closed.
    QString receivePath() const;
    // From the next open, Windows reads on the poll from the start, as it
    // does by itself for a driver whose wait fails or never ends (for tests;
    // QSerialPort on Linux has one path only).
    void setPollOnly(bool on);

protected:
    void openDevice() override;
    void closeDevice() override;
    void applyRts(bool on) override;
    void writeDevice(const QByteArray &bytes) override;
    void discardDevice() override;

private:
    struct Device;
    std::unique_ptr<Device> d;
};

// The serial ports the system knows of, by the names the port takes.
QStringList systemPortNames();
