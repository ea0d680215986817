// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/loggerlink.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/formats.h"
#include "link/commands.h"

#include <utility>

LoggerLink::LoggerLink(SerialPort *port, QObject *parent)
    : QObject(parent)
    , m_port(port)
{
    m_port->setParent(this);
    // Children, so that they can be found by name.
    for (QTimer *t : {&m_requestGap, &m_restart, &m_clockTransfer})
        t->setParent(this);
    m_requestGap.setObjectName(QStringLiteral("requestGapTimer"));
    m_requestGap.setSingleShot(true);
    m_restart.setObjectName(QStringLiteral("restartTimer"));
    m_clockTransfer.setObjectName(QStringLiteral("clockTransferTimer"));
    setTimings(Timings{});

    m_port->setReceiveHandler([this](int count) {
        try {
            handleReceiveEvent(count);
        } catch (const AppError &) {
            // A receive event comes many times a second: its errors are not
            // told, and the next event starts afresh.
        }
    });
    connect(m_port, &SerialPort::deviceLost, this, &LoggerLink::handleDeviceLost);
    connect(&m_requestGap, &QTimer::timeout, this, &LoggerLink::finishRequestGap);
    connect(&m_restart, &QTimer::timeout, this, [this] {
        // Stopped before the port is touched, so a failure is reported once.
        m_restart.stop();
        // Due inside the gap, it comes right after "X", before anything the
        // user asked for meanwhile: it belongs to the request.
        if (m_requestGap.isActive())
            m_afterGap.prepend([this] { restartDownload(); });
        else
            guarded([this] { restartDownload(); });
    });
    connect(&m_clockTransfer, &QTimer::timeout, this, [this] {
        m_clockTransfer.stop();
        if (!putOffDuringGap([this] { sendClockSetting(); }))
            guarded([this] { sendClockSetting(); });
    });
}

void LoggerLink::setTimings(const Timings &timings)
{
    m_timings = timings;
    m_requestGap.setInterval(timings.requestGapMs);
    m_restart.setInterval(timings.restartMs);
    m_clockTransfer.setInterval(timings.clockTransferMs);
}

LoggerLink::~LoggerLink()
{
    m_port->setReceiveHandler(nullptr);
}

Download LoggerLink::downloadSoFar(Download::End end) const
{
    return Download{m_dump, QDateTime::currentDateTime(), end,
                    end == Download::End::LineLost ? m_lostLine : QString()};
}

void LoggerLink::setMode(Mode mode, Download::End end)
{
    if (mode == m_mode)
        return;
    // Leaving a download any other way than by its end marker: what came so
    // far must not be lost.
    const bool cutShort = m_mode == Mode::Download && end != Download::End::Whole && !m_dump.isEmpty();
    m_mode = mode;
    if (cutShort)
        emit downloadInterrupted(downloadSoFar(end));
    emit modeChanged(mode);
}

void LoggerLink::setConnected(bool connected)
{
    if (connected == m_connected)
        return;
    // Whatever way the port closed, what an early end's tail held is kept.
    if (!connected)
        closeTail();
    m_connected = connected;
    emit connectionChanged(connected);
}

bool LoggerLink::putOffDuringGap(std::function<void()> action)
{
    if (!m_requestGap.isActive())
        return false;
    m_afterGap.append(std::move(action));
    return true;
}

void LoggerLink::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (const AppError &e) {
        emit failed(e.message());
    }
}

void LoggerLink::toggleConnection()
{
    if (putOffDuringGap([this] { toggleConnection(); }))
        return;
    if (m_port->isOpen()) {
        // Closed before a cut-short download is told: nothing more is read
        // while a message waits.
        m_port->setRts(false);
        m_port->close();
        setMode(Mode::Live, Download::End::Disconnected);
        setConnected(false);
        return;
    }
    setMode(Mode::Live, Download::End::Disconnected);
    m_port->setRts(true);
    guarded([this] {
        m_port->open(); // a failure leaves the link disconnected
        setConnected(true);
        m_frameBuffer.clear();
        m_reportedRecords = -1;
    });
}

void LoggerLink::closePort()
{
    cancelRequestGap();
    m_restart.stop();
    m_clockTransfer.stop();
    // Closed before a cut-short download is told: nothing more is read while
    // a message waits.
    m_port->setRts(false);
    m_port->close();
    setMode(Mode::Live, Download::End::Closed);
    setConnected(false);
}

void LoggerLink::requestDownload(bool wholeMemory)
{
    if (putOffDuringGap([this, wholeMemory] { requestDownload(wholeMemory); }))
        return;
    // Starting over: what the earlier request gathered is kept first.
    if (m_mode == Mode::Download && !m_dump.isEmpty())
        emit downloadInterrupted(downloadSoFar(Download::End::Repeated));
    m_dump.clear();
    closeTail();
    m_recordsAtRequest = m_reportedRecords;
    if (!m_connected)
        return;
    m_restart.start();
    try {
        m_port->discardInput();
        m_port->writeText(wholeMemory ? command::forcedDownload : command::normalDownload);
    } catch (const AppError &e) {
        emit failed(e.message()); // the request ends here
        return;
    }
    setMode(Mode::Download, Download::End::Whole);
    // The logger needs this second before the start command; the receive
    // events wait for it as well.
    holdReceiveEvents();
    m_requestGap.start();
}

void LoggerLink::finishRequestGap()
{
    guarded([this] { m_port->writeText(command::downloadStart); });
    // The restart tick, then what was asked for during the gap, in order.
    const QList<std::function<void()>> actions = std::exchange(m_afterGap, {});
    for (const auto &action : actions)
        guarded(action);
    releaseReceiveEvents();
}

void LoggerLink::cancelRequestGap()
{
    if (!m_requestGap.isActive())
        return;
    m_requestGap.stop();
    m_afterGap.clear();
    releaseReceiveEvents();
}

void LoggerLink::restartDownload()
{
    m_port->discardInput();
    m_dump.clear();
    setMode(Mode::Download, Download::End::Whole);
    m_port->discardInput();
    m_dump.clear();
    emit downloadStarted();
}

void LoggerLink::leaveDownloadMode(Download::End end)
{
    if (!putOffDuringGap([this, end] { leaveDownloadMode(end); }))
        setMode(Mode::Live, end);
}

void LoggerLink::sendRate(int rateCode)
{
    if (putOffDuringGap([this, rateCode] { sendRate(rateCode); }))
        return;
    const QByteArray bytes = command::rate(rateCode);
    if (bytes.isEmpty() || !m_connected)
        return;
    guarded([this, &bytes] { m_port->writeText(bytes); });
}

void LoggerLink::requestClockSetting()
{
    if (m_connected)
        m_clockSettingPending = true;
}

void LoggerLink::sendClockSetting()
{
    m_clockSettingPending = false;
    m_frameBuffer.clear();
    m_reportedRecords = -1; // the logger empties its memory
    m_port->writeText(command::clockSetting);
    // One reading of the PC clock for both, so midnight cannot split them.
    const QDateTime now = clock();
    const QByteArray digits = command::clockDigits(formatTime(now.time()), formatDate(now.date()));
    for (char d : digits)
        m_port->writeText(QByteArray(1, d));
}

void LoggerLink::handleReceiveEvent(int count)
{
    emit receiveEvent(m_mode);
    receiveStep(count);
    emit receiveEventEnded();
}

void LoggerLink::receiveStep(int count)
{
    const qint64 now = lineClock();
    const qint64 gap = now - m_lastEventMs;
    m_lastEventMs = now;
    // A silence is the line's only when fewer bytes wait than the line could
    // have carried in it: a program that was busy (a window opening, a
    // repaint) finds all that came meanwhile, and that is no pause.
    const bool afterSilence = gap > m_timings.frameSilenceMs
        && count <= (gap - m_timings.frameSilenceMs) * portSettings().bytesPerSecond() / 1000.0;
    if (m_mode == Mode::Download) {
        downloadStep(count);
    } else {
        // An abandoned frame keeps the buffer and skips the clock transfer.
        if (!liveStep(m_port->read(count), afterSilence))
            return;
    }
    if (m_clockSettingPending && !m_clockTransfer.isActive())
        m_clockTransfer.start();
}

bool LoggerLink::liveStep(QByteArray bytes, bool afterSilence)
{
    if (m_tailOpen) {
        bytes = takeTail(bytes, afterSilence);
        if (bytes.isEmpty())
            return true;
    }
    // 105 characters stay: the buffer is only dropped once clearly out of
    // step, or at a pause, which falls between frames: what it holds then
    // will never be a frame, and the next one starts afresh.
    if (m_frameBuffer.size() > kLiveFrameLength + 1 || (afterSilence && !m_frameBuffer.isEmpty()))
        m_frameBuffer.clear();
    m_frameBuffer += QString::fromLatin1(bytes);
    if (m_frameBuffer.size() != kLiveFrameLength)
        return true;
    const LiveFrame frame = decodeLiveFrame(m_frameBuffer);
    if (frame.complete()) {
        const double used = frame.memoryPositionsUsed();
        m_reportedRecords = used >= 1 && used <= kMemoryPositions ? int(used) : -1;
    }
    emit frameDecoded(frame);
    if (!frame.complete())
        return false;
    m_frameBuffer.clear();
    return true;
}

QByteArray LoggerLink::takeTail(const QByteArray &bytes, bool afterSilence)
{
    // The logger's own end marker, after the rest of its dump.
    if (bytes == "A") {
        m_tailRun += bytes;
        closeTail();
        if (const QString failure = acknowledgeEnd(); !failure.isEmpty())
            emit failed(failure);
        return {};
    }
    if (afterSilence) {
        closeTail(); // a pause: what comes now is the logger's, live
        return bytes;
    }
    // A record is at most kLiveFrameLength - 1 characters to its line end; a
    // live frame is longer without one. No more than a download holds.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        // The logger listens again only once its end is acknowledged, so an
        // "A" that closes a read just after a line end is that end, come in
        // the same read as the last record when the program was busy.
        if (c == 'A' && i == bytes.size() - 1 && m_tailRun.isEmpty())
            return takeTail(QByteArrayLiteral("A"), false);
        const bool digit = (c >= '0' && c <= '9') || c == '\r';
        if ((!digit && c != '\n') || m_tailRun.size() >= kLiveFrameLength - 1
            || m_tailSize + m_tailRun.size() >= kDownloadLimit) {
            // Not the dump: the digits held since its last line end start
            // what the live path reads.
            QByteArray rest = m_tailRun + bytes.mid(i);
            m_tailRun.clear();
            closeTail();
            return rest;
        }
        m_tailRun += c;
        if (c == '\n') {
            m_tailSize += m_tailRun.size();
            emit downloadTail(std::exchange(m_tailRun, {}));
        }
    }
    return {};
}

void LoggerLink::closeTail()
{
    if (m_tailOpen && !m_tailRun.isEmpty())
        emit downloadTail(m_tailRun);
    m_tailOpen = false;
    m_tailRun.clear();
    m_tailSize = 0;
}

Download::End LoggerLink::endOfDump(Download &download) const
{
    if (m_recordsAtRequest < 0)
        return Download::End::Whole;
    // A whole dump is a header, the records and the closing row, each ending
    // in a line end, then the end marker.
    const int lineEnds = int(m_dump.count(QLatin1Char('\n')));
    if (lineEnds - 2 >= m_recordsAtRequest)
        return Download::End::Whole;
    download.records = qBound(0, lineEnds - 1, m_recordsAtRequest);
    download.reportedRecords = m_recordsAtRequest;
    return Download::End::Early;
}

QString LoggerLink::acknowledgeEnd()
{
    try {
        m_port->writeText(command::downloadAcknowledge);
    } catch (const AppError &e) {
        return e.message();
    }
    return QString();
}

void LoggerLink::downloadStep(int count)
{
    QByteArray bytes = m_port->read(count);
    // A logger that never stops would fill the memory: past what any logger
    // holds, the download ends as partial.
    const qint64 room = kDownloadLimit - m_dump.size();
    const bool tooLong = bytes.size() > room;
    if (tooLong)
        bytes.truncate(room);
    const QString chunk = QString::fromLatin1(bytes);
    m_dump += chunk;
    emit downloadReceived(bytes);
    if (tooLong) {
        setMode(Mode::Live, Download::End::TooLong);
        return;
    }
    // Only the end marker alone ends the transfer; with other bytes it is data.
    if (chunk != QLatin1String("A")) {
        emit downloadProgress();
        return;
    }
    // The dump is finished and shown whether or not the acknowledge gets
    // out; a failed write is told after it.
    const QString acknowledgeFailure = acknowledgeEnd();
    setMode(Mode::Live, Download::End::Whole);
    Download download = downloadSoFar(Download::End::Whole);
    download.end = endOfDump(download);
    // An end marker before the records the logger holds may be a damaged
    // byte: what follows at once may be the rest of the dump.
    m_tailOpen = download.end == Download::End::Early;
    emit downloadFinished(download);
    if (!acknowledgeFailure.isEmpty())
        emit failed(acknowledgeFailure);
}

void LoggerLink::handleDeviceLost(const QString &message)
{
    // The port is already closed: nothing more may try it.
    cancelRequestGap();
    m_restart.stop();
    m_clockTransfer.stop();
    const bool cutsDownload = m_mode == Mode::Download && !m_dump.isEmpty();
    m_lostLine = message;
    setMode(Mode::Live, Download::End::LineLost);
    m_lostLine.clear();
    m_port->setRts(false);
    setConnected(false);
    if (!cutsDownload)
        emit failed(message);
}
