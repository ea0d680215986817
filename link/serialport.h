// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operations the logger link needs from a serial port. Received bytes are
// queued here (NUL bytes dropped: no frame or dump holds one) and
// handed to one receive handler at a time, always from the event loop.

#include "core/errors.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

struct PortSettings {
    // The numbers are those of QSerialPort's enums, which take them as they are.
    enum DataBits { Data5 = 5, Data6 = 6, Data7 = 7, Data8 = 8 };
    enum Parity { NoParity = 0, EvenParity = 2, OddParity = 3, SpaceParity = 4, MarkParity = 5 };
    enum StopBits { OneStop = 1, OneAndHalfStop = 3, TwoStop = 2 };
    enum FlowControl { NoFlowControl = 0, HardwareControl = 1, SoftwareControl = 2 };

    QString portName;
    qint32 baudRate = 19200;
    DataBits dataBits = Data8;
    Parity parity = NoParity;
    StopBits stopBits = OneStop;
    FlowControl flowControl = NoFlowControl;

    static QString defaultPortName();
    // What the line carries at most: a start bit, the data bits, the parity
    // bit and the stop bits a byte.
    double bytesPerSecond() const;
};

class SerialPort : public QObject {
    Q_OBJECT
public:
    using ReceiveHandler = std::function<void(int count)>;

    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    const PortSettings &settings() const { return m_settings; }
    void setSettings(const PortSettings &settings) { m_settings = settings; }

    virtual bool isOpen() const = 0;
    // Opens with all settings applied, then raises RTS as last set; throws AppError.
    void open();
    // Stops receive events; nothing happens when the port is not open.
    void close();

    // Takes effect at once when open, else remembered for the next open.
    void setRts(bool on);
    bool rts() const { return m_rts; }

    // Sends the bytes and returns when the driver has taken them; throws when closed.
    void writeText(const QByteArray &text);
    // The next bytes received, at most n.
    QByteArray read(int n);
    // Throws away every byte received and not read yet; throws when closed.
    void discardInput();
    int bytesWaiting() const { return int(m_queue.size()); }
    // Received bytes wait here at most this many: past it, the oldest go.
    // Twice the largest download: reached only by a line that floods.
    static constexpr qsizetype kQueueLimit = 2 * 1024 * 1024;

    // The one receive handler. It is never re-entered: bytes that arrive while
    // it runs (even inside a modal window it opens) come with the next event.
    void setReceiveHandler(ReceiveHandler handler) { m_handler = std::move(handler); }
    // While held (as often released as held), no receive event is raised:
    // bytes wait and come with the first event after the last release.
    void holdReceiveEvents() { ++m_holds; }
    void releaseReceiveEvents();

signals:
    // The device went away while open (adapter pulled, peer gone). Emitted once,
    // after the port has been closed.
    void deviceLost(const Problem &problem);

protected:
    virtual void openDevice() = 0;
    virtual void closeDevice() = 0;
    virtual void applyRts(bool on) = 0;
    virtual void writeDevice(const QByteArray &bytes) = 0;
    virtual void discardDevice() = 0;

    // Bytes read from the device: queued, and the receive event raised at
    // once (from the device's own notification, not a second pass of the
    // event loop).
    void received(const QByteArray &bytes);
    // Raises the receive event now, unless one is running or nothing waits.
    void deliver();

private:
    void scheduleDelivery();

    PortSettings m_settings;
    ReceiveHandler m_handler;
    QByteArray m_queue;
    bool m_rts = false;
    bool m_delivering = false;
    bool m_arrived = false; // bytes came while a receive event ran
    bool m_scheduled = false;
    int m_holds = 0;
};

// "Unable to open com port (error code: N)" with the system's reason, and a
// word on permissions where that is the cause.
Problem openFailure(const QString &port, int errorNumber, const QString &reason);
// "Se perdió la conexión con el puerto COM1": the device went away.
Problem lostPort(const QString &port);
// "WriteFile function failed (error code: N)[: reason]": bytes not sent.
Problem writeFailure(const QString &port, int errorNumber, const QString &reason);
