// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The serial port through the Win32 communications API. The port is opened
// for overlapped I/O and a read is always pending: it ends when the line has
// been quiet for kChunkGapMs after a byte (or kChunkBytes have come), and
// signals an event that the event loop watches. So the program wakes once
// for a frame or a stretch of a download, not once per character (each wake
// is a round trip to the system, and under wine a costly one). A driver that
// cannot read that way, or whose read never ends while characters wait (a
// watchdog looks four times a second until a read has ended on a quiet line,
// which shows that the driver can), is read every 10 ms instead.

#include "link/systemport.h"

#include "core/errors.h"

#include <QMetaObject>
#include <QTimer>
#include <QWinEventNotifier>

#include <windows.h>

#include <algorithm>
#include <functional>

namespace {
constexpr int kPollMs = 10;
constexpr int kWatchdogMs = 250;
// Well under the line's pauses between frames (200 ms), so that a read never
// joins two frames across one; a byte at 19200 baud takes half a millisecond.
constexpr DWORD kChunkGapMs = 20;
// A read's most: about half a second of a download at 19200 baud.
constexpr DWORD kChunkBytes = 1024;

QString systemMessage(DWORD code)
{
    wchar_t *text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    const QString message = n ? QString::fromWCharArray(text, int(n)).trimmed() : QString();
    LocalFree(text);
    return message;
}

// COM10 and above open only by their device path; a path given whole stays.
QString devicePath(const QString &name)
{
    return name.startsWith(QLatin1String("\\\\")) ? name : QStringLiteral("\\\\.\\") + name;
}

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

BYTE parityCode(PortSettings::Parity parity)
{
    switch (parity) {
    case PortSettings::OddParity:
        return ODDPARITY;
    case PortSettings::EvenParity:
        return EVENPARITY;
    case PortSettings::MarkParity:
        return MARKPARITY;
    case PortSettings::SpaceParity:
        return SPACEPARITY;
    case PortSettings::NoParity:
        break;
    }
    return NOPARITY;
}

BYTE stopBitsCode(PortSettings::StopBits stop)
{
    return stop == PortSettings::TwoStop ? TWOSTOPBITS : stop == PortSettings::OneAndHalfStop ? ONE5STOPBITS : ONESTOPBIT;
}
} // namespace

struct SystemPort::Device {
    HANDLE handle = INVALID_HANDLE_VALUE;
    OVERLAPPED wait{};  // the pending chunk read
    OVERLAPPED input{}; // a read of what the driver holds, done at once (the poll)
    OVERLAPPED output{};
    QByteArray chunk; // the pending read's buffer
    bool waitPending = false;
    bool polling = false;
    bool pollOnly = false;
    bool lost = false;
    bool endsOnQuiet = false; // a read has ended at a pause: no watchdog needed
    int stuckLooks = 0; // watchdog ticks that found bytes and no signal
    QWinEventNotifier *notifier = nullptr;
    QTimer poll;
    QTimer watchdog;
    std::function<void(const QByteArray &)> deliver;
    std::function<void()> lose;

    Device()
    {
        for (OVERLAPPED *o : {&wait, &input, &output})
            o->hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~Device()
    {
        for (OVERLAPPED *o : {&wait, &input, &output})
            CloseHandle(o->hEvent);
    }

    bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }

    // Everything the driver holds now, handed on; false when the device is gone.
    bool readAvailable()
    {
        COMSTAT stat{};
        DWORD errors = 0;
        if (!ClearCommError(handle, &errors, &stat))
            return false;
        if (stat.cbInQue == 0)
            return true;
        QByteArray bytes(qsizetype(stat.cbInQue), Qt::Uninitialized);
        DWORD got = 0;
        if (!ReadFile(handle, bytes.data(), stat.cbInQue, nullptr, &input) && GetLastError() != ERROR_IO_PENDING)
            return false;
        if (!GetOverlappedResult(handle, &input, &got, TRUE))
            return false;
        bytes.truncate(qsizetype(got));
        if (!bytes.isEmpty())
            deliver(bytes); // may close the port
        return true;
    }

    // Reads the next chunk. Done at once or later, the read signals its
    // event, so bytes are always handed on from the event loop, never inside
    // open().
    void arm()
    {
        if (pollOnly) {
            startPolling();
            return;
        }
        chunk.resize(qsizetype(kChunkBytes));
        if (ReadFile(handle, chunk.data(), kChunkBytes, nullptr, &wait) || GetLastError() == ERROR_IO_PENDING) {
            waitPending = true;
            stuckLooks = 0;
            notifier->setEnabled(true);
            if (!endsOnQuiet)
                watchdog.start(kWatchdogMs);
        } else {
            startPolling(); // the poll tells a device that is gone
        }
    }

    void startPolling()
    {
        polling = true;
        poll.start(kPollMs);
    }

    // Bytes in the driver at two looks in a row while the wait has not
    // signalled: the wait will not end, and the port is read on the poll.
    void lookForAStuckWait()
    {
        COMSTAT stat{};
        DWORD errors = 0;
        const bool waiting = ClearCommError(handle, &errors, &stat) && stat.cbInQue > 0;
        const bool signalled = WaitForSingleObject(wait.hEvent, 0) == WAIT_OBJECT_0;
        stuckLooks = waiting && !signalled ? stuckLooks + 1 : 0;
        if (stuckLooks < 2)
            return;
        cancelWait(true);
        if (isOpen())
            startPolling();
    }

    void onWaitDone()
    {
        notifier->setEnabled(false);
        watchdog.stop();
        DWORD got = 0;
        const bool ok = GetOverlappedResult(handle, &wait, &got, FALSE);
        if (!ok && GetLastError() == ERROR_IO_INCOMPLETE) {
            notifier->setEnabled(true);
            return;
        }
        waitPending = false;
        if (ok && got > 0 && got < kChunkBytes)
            endsOnQuiet = true;
        if (got > 0) {
            deliver(chunk.left(qsizetype(got))); // may close the port
            if (!isOpen())
                return;
        }
        if (ok) {
            arm();
            return;
        }
        // A read that ends in an error on a device that still reads is a
        // driver that cannot read this way: from now on it is read on a poll.
        if (!readAvailable())
            lose();
        else if (isOpen())
            startPolling();
    }

    void stopWaiting()
    {
        poll.stop();
        polling = false;
        cancelWait();
    }

    // Ends the pending read; what it had read is handed on when `keep`
    // (a read given up for the poll), dropped otherwise (closing, discarding).
    void cancelWait(bool keep = false)
    {
        notifier->setEnabled(false);
        watchdog.stop();
        if (waitPending) {
            // The read must be over before its buffer and OVERLAPPED go. One
            // that does not end even so is left to the handle's close.
            CancelIoEx(handle, &wait);
            DWORD got = 0;
            if (WaitForSingleObject(wait.hEvent, 1000) == WAIT_OBJECT_0)
                GetOverlappedResult(handle, &wait, &got, FALSE);
            waitPending = false;
            if (keep && got > 0)
                deliver(chunk.left(qsizetype(got)));
        }
    }
};

QStringList systemPortNames()
{
    QStringList names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    for (DWORD i = 0;; ++i) {
        wchar_t value[256];
        wchar_t data[256];
        DWORD valueSize = 256;
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        const LONG r = RegEnumValueW(key, i, value, &valueSize, nullptr, &type, reinterpret_cast<BYTE *>(data),
                                     &dataSize);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        if (r != ERROR_SUCCESS || type != REG_SZ)
            continue;
        names << QString::fromWCharArray(data, int(wcsnlen(data, dataSize / sizeof(wchar_t))));
    }
    RegCloseKey(key);
    // COM2 before COM10.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

SystemPort::SystemPort(QObject *parent)
    : SerialPort(parent)
    , d(std::make_unique<Device>())
{
    d->notifier = new QWinEventNotifier(d->wait.hEvent, this);
    d->notifier->setEnabled(false);
    connect(d->notifier, &QWinEventNotifier::activated, this, [this] { d->onWaitDone(); });
    connect(&d->poll, &QTimer::timeout, this, [this] {
        if (!d->readAvailable())
            d->lose();
    });
    connect(&d->watchdog, &QTimer::timeout, this, [this] { d->lookForAStuckWait(); });
    d->deliver = [this](const QByteArray &bytes) { received(bytes); };
    d->lose = [this] {
        // Told once, from the event loop, after the port has been closed.
        if (d->lost)
            return;
        d->lost = true;
        d->stopWaiting();
        const Problem gone = lostPort(settings().portName);
        QMetaObject::invokeMethod(
            this,
            [this, gone] {
                if (isOpen())
                    close();
                emit deviceLost(gone);
            },
            Qt::QueuedConnection);
    };
}

SystemPort::~SystemPort()
{
    if (d->isOpen())
        closeDevice();
}

bool SystemPort::isOpen() const
{
    return d->isOpen();
}

void SystemPort::setPollOnly(bool on)
{
    d->pollOnly = on;
}

QString SystemPort::receivePath() const
{
    if (!isOpen())
        return QString();
    return d->polling ? QStringLiteral("sondeo") : QStringLiteral("eventos");
}

void SystemPort::openDevice()
{
    const PortSettings &s = settings();
    HANDLE h = CreateFileW(wide(devicePath(s.portName)), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        throw AppError(openFailure(s.portName, int(code), systemMessage(code)));
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    bool ok = SetupComm(h, 64 * 1024, 4096) && GetCommState(h, &dcb);
    if (ok) {
        dcb.BaudRate = DWORD(s.baudRate);
        dcb.ByteSize = BYTE(s.dataBits);
        dcb.Parity = parityCode(s.parity);
        dcb.fParity = s.parity != PortSettings::NoParity;
        dcb.StopBits = stopBitsCode(s.stopBits);
        dcb.fBinary = TRUE;
        dcb.fNull = FALSE; // NUL bytes are dropped by the queue, not the driver
        dcb.fAbortOnError = FALSE;
        dcb.fDtrControl = DTR_CONTROL_DISABLE;
        const bool hardware = s.flowControl == PortSettings::HardwareControl;
        const bool software = s.flowControl == PortSettings::SoftwareControl;
        dcb.fOutxCtsFlow = hardware;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDsrSensitivity = FALSE;
        dcb.fRtsControl = hardware ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_DISABLE;
        dcb.fOutX = software;
        dcb.fInX = software;
        dcb.XonChar = 0x11;
        dcb.XoffChar = 0x13;
        ok = SetCommState(h, &dcb);
    }
    // A read waits for its first byte, then ends at the first quiet
    // kChunkGapMs (a read of what the driver already holds ends at once); a
    // write that the line cannot take fails after about as long as the Linux
    // port waits.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = kChunkGapMs;
    timeouts.WriteTotalTimeoutMultiplier = 100;
    timeouts.WriteTotalTimeoutConstant = 1000;
    ok = ok && SetCommTimeouts(h, &timeouts);
    if (!ok) {
        const DWORD code = GetLastError();
        CloseHandle(h);
        throw AppError(openFailure(s.portName, int(code), systemMessage(code)));
    }
    PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR);
    d->handle = h;
    d->lost = false;
    d->polling = false;
    d->endsOnQuiet = false;
    d->arm();
}

void SystemPort::closeDevice()
{
    d->stopWaiting();
    CloseHandle(d->handle);
    d->handle = INVALID_HANDLE_VALUE;
}

void SystemPort::applyRts(bool on)
{
    if (d->isOpen() && settings().flowControl != PortSettings::HardwareControl)
        EscapeCommFunction(d->handle, on ? SETRTS : CLRRTS);
}

void SystemPort::writeDevice(const QByteArray &bytes)
{
    DWORD written = 0;
    bool ok = WriteFile(d->handle, bytes.constData(), DWORD(bytes.size()), nullptr, &d->output)
              || GetLastError() == ERROR_IO_PENDING;
    ok = ok && GetOverlappedResult(d->handle, &d->output, &written, TRUE) && written == DWORD(bytes.size());
    if (!ok) {
        const DWORD code = GetLastError() ? GetLastError() : DWORD(ERROR_WRITE_FAULT);
        throw AppError(writeFailure(settings().portName, int(code), systemMessage(code)));
    }
}

void SystemPort::discardDevice()
{
    // What the pending read holds goes too.
    const bool reading = d->waitPending;
    d->cancelWait();
    PurgeComm(d->handle, PURGE_RXCLEAR);
    if (reading)
        d->arm();
}
