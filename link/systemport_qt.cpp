// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/systemport.h"

#include "core/errors.h"
#include "core/platform.h"

#include <QMetaObject>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <cerrno>
#include <cstring>

struct SystemPort::Device {
    QSerialPort port;
    bool lost = false;
};

QStringList systemPortNames()
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names << info.systemLocation();
    return names;
}

SystemPort::SystemPort(QObject *parent)
    : SerialPort(parent)
    , d(std::make_unique<Device>())
{
    connect(&d->port, &QSerialPort::readyRead, this, [this] { received(d->port.readAll()); });
    connect(&d->port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A vanished device (adapter pulled, the other end of a pseudo-terminal
        // gone) makes QSerialPort report resource or read errors over and over
        // while the port still counts as open: close once, from the event loop,
        // and tell once.
        const bool lost = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
        if (!lost || d->lost || !d->port.isOpen())
            return;
        d->lost = true;
        const Problem gone = lostPort(settings().portName);
        QMetaObject::invokeMethod(
            this,
            [this, gone] {
                if (d->port.isOpen())
                    close();
                emit deviceLost(gone);
            },
            Qt::QueuedConnection);
    });
}

SystemPort::~SystemPort() = default;

bool SystemPort::isOpen() const
{
    return d->port.isOpen();
}

void SystemPort::setPollOnly(bool)
{
}

QString SystemPort::receivePath() const
{
    return isOpen() ? QStringLiteral("eventos") : QString();
}

void SystemPort::openDevice()
{
    const PortSettings &s = settings();
    d->port.setPortName(s.portName);
    d->port.setBaudRate(s.baudRate);
    d->port.setDataBits(QSerialPort::DataBits(s.dataBits));
    d->port.setParity(QSerialPort::Parity(s.parity));
    d->port.setStopBits(QSerialPort::StopBits(s.stopBits));
    d->port.setFlowControl(QSerialPort::FlowControl(s.flowControl));
    d->lost = false;
    if (!d->port.open(QIODevice::ReadWrite)) {
        int code = 0;
        QString reason = d->port.errorString();
#ifdef Q_OS_UNIX
        // QSerialPort does not keep errno; a plain open(2) of the same device tells it.
        const QByteArray path = s.portName.startsWith(QLatin1Char('/'))
                                    ? s.portName.toLocal8Bit()
                                    : QByteArray("/dev/") + s.portName.toLocal8Bit();
        code = platform::deviceOpenError(QString::fromLocal8Bit(path));
        if (code)
            reason = QString::fromLocal8Bit(std::strerror(code));
        else
            code = d->port.error() == QSerialPort::PermissionError ? EBUSY : EIO;
#else
        code = int(d->port.error());
#endif
        throw AppError(openFailure(s.portName, code, reason));
    }
    // A pseudo-terminal has no modem lines; that is not a failed connect.
    d->port.setDataTerminalReady(false);
    d->port.clearError();
}

void SystemPort::closeDevice()
{
    d->port.close();
}

void SystemPort::applyRts(bool on)
{
    if (!d->port.isOpen())
        return;
    d->port.setRequestToSend(on);
    d->port.clearError();
}

void SystemPort::writeDevice(const QByteArray &bytes)
{
    const int timeoutMs = 100 * int(bytes.size()) + 1000;
    if (d->port.write(bytes) != bytes.size()
        || (d->port.bytesToWrite() > 0 && !d->port.waitForBytesWritten(timeoutMs))) {
        const QString reason = d->port.errorString();
        d->port.clearError();
        throw AppError(writeFailure(settings().portName, EIO, reason));
    }
}

void SystemPort::discardDevice()
{
    d->port.readAll();
    d->port.clear(QSerialPort::Input);
}
