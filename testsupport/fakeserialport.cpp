// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport/fakeserialport.h"

#include "core/errors.h"

FakeSerialPort::FakeSerialPort(QObject *parent)
    : SerialPort(parent)
{
}

void FakeSerialPort::feed(const QByteArray &bytes)
{
    received(bytes);
}

void FakeSerialPort::loseDevice()
{
    // A port that is already closed, including one closed by closeSilently(), emits no deviceLost.
    if (!m_open)
        return;
    close();
    emit deviceLost(lostPort(settings().portName));
}

void FakeSerialPort::openDevice()
{
    // It throws before m_open changes, so a failed open leaves the port closed with nothing
    // logged.
    if (!m_openError.isEmpty())
        throw AppError(m_openError);
    m_open = true;
    log << QStringLiteral("open");
}

void FakeSerialPort::closeDevice()
{
    m_open = false;
    log << QStringLiteral("close");
}

void FakeSerialPort::applyRts(bool on)
{
    rtsChanges << on;
    log << QStringLiteral("rts %1").arg(on ? 1 : 0);
}

void FakeSerialPort::writeDevice(const QByteArray &bytes)
{
    // A failing write throws first, so written, writes and log keep none of its bytes.
    if (!m_writeError.isEmpty())
        throw AppError(m_writeError);
    written += bytes;
    writes << bytes;
    log << QStringLiteral("write ") + QString::fromLatin1(bytes);
}

void FakeSerialPort::discardDevice()
{
    ++discards;
    log << QStringLiteral("discard");
}
