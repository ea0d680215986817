// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serialport.h"

#include "core/errors.h"

#include <QMetaObject>

#include <cerrno>

double PortSettings::bytesPerSecond() const
{
    const double stop = stopBits == TwoStop ? 2 : stopBits == OneAndHalfStop ? 1.5 : 1;
    return baudRate / (1 + int(dataBits) + (parity == NoParity ? 0 : 1) + stop);
}

QString PortSettings::defaultPortName()
{
    // The first serial port's name is the one thing Qt leaves to the system.
#ifdef Q_OS_WIN
    return QStringLiteral("COM1");
#else
    return QStringLiteral("/dev/ttyS0");
#endif
}

Problem openFailure(const QString &port, int errorNumber, const QString &reason)
{
    // The code is the system's own: a Windows error number there, errno here.
#ifdef Q_OS_WIN
    QString text = QStringLiteral("Unable to open com port (win error code: %1)").arg(errorNumber);
#else
    QString text = QStringLiteral("Unable to open com port (error code: %1)").arg(errorNumber);
#endif
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    // Only on Unix is a port's access a matter of group membership.
#ifdef Q_OS_UNIX
    if (errorNumber == EACCES || errorNumber == EPERM)
        text += QStringLiteral(" (su usuario no tiene permiso sobre el puerto: agréguelo al grupo "
                               "\"dialout\" y vuelva a iniciar la sesión)");
#endif
    return Problem{text, QStringLiteral("Unable to open com port"), port, reason, errorNumber};
}

Problem lostPort(const QString &port)
{
    const QString what = QStringLiteral("Se perdió la conexión con el puerto");
    return Problem{QStringLiteral("%1 %2").arg(what, port), what, port, QString(), 0};
}

Problem writeFailure(const QString &port, int errorNumber, const QString &reason)
{
    const QString what = QStringLiteral("WriteFile function failed");
    QString text = QStringLiteral("%1 (error code: %2)").arg(what).arg(errorNumber);
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    return Problem{text, what, port, reason, errorNumber};
}

SerialPort::SerialPort(QObject *parent)
    : QObject(parent)
{
    m_settings.portName = PortSettings::defaultPortName();
}

SerialPort::~SerialPort() = default;

void SerialPort::open()
{
    if (isOpen())
        return;
    m_queue.clear();
    openDevice();
    applyRts(m_rts);
}

void SerialPort::close()
{
    if (!isOpen())
        return;
    closeDevice();
    m_queue.clear();
}

void SerialPort::setRts(bool on)
{
    m_rts = on;
    if (isOpen())
        applyRts(on);
}

void SerialPort::writeText(const QByteArray &text)
{
    if (!isOpen())
        throw AppError(writeFailure(m_settings.portName, EBADF, QString()));
    writeDevice(text);
}

QByteArray SerialPort::read(int n)
{
    const QByteArray out = m_queue.left(qMax(0, n));
    m_queue.remove(0, out.size());
    return out;
}

void SerialPort::discardInput()
{
    if (!isOpen())
        throw AppError(Problem{QStringLiteral("PurgeComm function failed (error code: %1)").arg(EBADF),
                               QStringLiteral("PurgeComm function failed"), m_settings.portName, QString(), EBADF});
    discardDevice();
    m_queue.clear();
}

void SerialPort::received(const QByteArray &bytes)
{
    const qsizetype before = m_queue.size();
    if (!bytes.contains('\0')) {
        m_queue.append(bytes);
    } else {
        for (char c : bytes) {
            if (c != '\0')
                m_queue.append(c);
        }
    }
    if (m_queue.size() == before)
        return; // NUL bytes only
    if (m_queue.size() > kQueueLimit)
        m_queue.remove(0, m_queue.size() - kQueueLimit);
    m_arrived = true;
    // Held, or inside a receive event: the release, or the end of that
    // event, raises the next.
    deliver();
}

void SerialPort::scheduleDelivery()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_scheduled = false;
            deliver();
        },
        Qt::QueuedConnection);
}

void SerialPort::releaseReceiveEvents()
{
    if (m_holds > 0 && --m_holds == 0 && !m_queue.isEmpty())
        scheduleDelivery();
}

void SerialPort::deliver()
{
    if (m_delivering || m_holds > 0 || m_queue.isEmpty() || !isOpen())
        return;
    if (!m_handler) {
        m_queue.clear();
        return;
    }
    const qsizetype waiting = m_queue.size();
    m_delivering = true;
    m_arrived = false;
    m_handler(int(waiting));
    m_delivering = false;
    // Bytes that came while the handler ran get an event of their own. A
    // handler that consumed nothing is not called again until more arrive.
    if (!m_queue.isEmpty() && (m_arrived || m_queue.size() != waiting))
        scheduleDelivery();
}
