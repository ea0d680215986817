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
    for (QTimer *t : {&m_requestGap, &m_restart, &m_clockTransfer, &m_resume, &m_endCheck})
        t->setParent(this);
    m_requestGap.setObjectName(QStringLiteral("requestGapTimer"));
    m_requestGap.setSingleShot(true);
    m_restart.setObjectName(QStringLiteral("restartTimer"));
    m_clockTransfer.setObjectName(QStringLiteral("clockTransferTimer"));
    m_resume.setObjectName(QStringLiteral("resumeTimer"));
    m_resume.setSingleShot(true);
    m_endCheck.setObjectName(QStringLiteral("endCheckTimer"));
    m_endCheck.setSingleShot(true);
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
    connect(&m_resume, &QTimer::timeout, this, [this] {
        // Bytes that wait (receive events held) are no quiet line.
        if (m_port->bytesWaiting() > 0)
            m_resume.start(m_timings.resumeQuietMs);
        else
            sendResume();
    });
    connect(&m_endCheck, &QTimer::timeout, this, [this] {
        if (m_mode == Mode::Download)
            endTransfer();
    });
}

void LoggerLink::setTimings(const Timings &timings)
{
    m_timings = timings;
    m_requestGap.setInterval(timings.requestGapMs);
    m_restart.setInterval(timings.restartMs);
    m_clockTransfer.setInterval(timings.clockTransferMs);
    m_endCheck.setInterval(timings.frameSilenceMs);
}

LoggerLink::~LoggerLink()
{
    m_port->setReceiveHandler(nullptr);
}

Download LoggerLink::downloadSoFar(Download::End end) const
{
    return Download{m_dump, QDateTime::currentDateTime(), end,
                    end == Download::End::LineLost ? m_lostLine : Problem()};
}

void LoggerLink::setMode(Mode mode, Download::End end)
{
    if (mode == m_mode)
        return;
    // Leaving a download any other way than by its end marker: what came so
    // far must not be lost.
    const bool leftOpen = m_mode == Mode::Download && end != Download::End::Whole;
    const bool cutShort = leftOpen && !m_dump.isEmpty();
    m_mode = mode;
    m_endCheck.stop();
    if (mode == Mode::Download) {
        m_resumePending = false;
        m_resume.stop();
    } else {
        // What the buffer held before the request is no part of the frames
        // that come after the dump.
        restartFrames();
    }
    // The logger goes on with its dump, then waits for "x".
    if (leftOpen) {
        m_drainingDump = true;
        expectResume();
    }
    if (cutShort)
        emit downloadEndedEarly(downloadSoFar(end));
    emit modeChanged(mode);
}

void LoggerLink::expectResume()
{
    m_resumePending = true;
    if (m_connected && m_mode == Mode::Live)
        m_resume.start(m_timings.resumeQuietMs);
}

void LoggerLink::sendResume()
{
    if (!m_resumePending || !m_connected || m_mode != Mode::Live || m_requestGap.isActive())
        return;
    // Not heard yet: again later, in case this one went while the logger
    // was still sending.
    m_resume.start(m_timings.resumeRetryMs);
    if (const Problem failure = acknowledgeEnd()) {
        m_resume.stop();
        emit failed(failure);
        return;
    }
    emit resumeSent();
}

void LoggerLink::setConnected(bool connected)
{
    if (connected == m_connected)
        return;
    // Whatever way the port closed, what an early end's tail held is kept.
    if (!connected)
        closeTail();
    m_connected = connected;
    if (connected) {
        // A logger found silent may be the one a download left waiting.
        restartFrames();
        expectResume();
    } else {
        m_resume.stop();
    }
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
        emit failed(e.problem());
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
        m_reportedRecords = -1;
        setConnected(true);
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
        emit downloadEndedEarly(downloadSoFar(Download::End::Repeated));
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
        emit failed(e.problem()); // the request ends here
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
    m_endCheck.stop();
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
    restartFrames();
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
    if (m_resumePending) {
        if (m_connected && m_mode == Mode::Live && !m_requestGap.isActive())
            m_resume.start(m_timings.resumeQuietMs);
        if (!m_tailOpen && takeLeftDumpEnd(bytes))
            sendResume();
    }
    if (m_tailOpen) {
        bytes = takeTail(bytes, afterSilence);
        if (bytes.isEmpty())
            return true;
    }
    // A pause falls between frames: what the buffer holds then will never
    // be a frame, and the next one starts afresh.
    if (afterSilence) {
        dropFrameBuffer();
        m_skippingFrame = false;
    }
    // A frame is its 103 characters and the closing one, after the end of
    // the one before (or a pause): frames that come back to back are each
    // found, and one a byte longer or shorter is none.
    bool decodedAll = true;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = from;
        while (end < bytes.size() && bytes.at(end) != kFrameEnd && bytes.at(end) != '\n')
            ++end;
        if (!m_skippingFrame) {
            m_frameBuffer.append(QLatin1String(bytes.constData() + from, end - from));
            if (m_frameBuffer.size() >= kLiveFrameLength) {
                dropFrameBuffer();
                m_skippingFrame = true;
            }
        }
        if (end == bytes.size())
            break;
        decodedAll = closeFrame(bytes.at(end) == kFrameEnd) && decodedAll;
        from = end + 1;
    }
    return decodedAll;
}

bool LoggerLink::closeFrame(bool atFrameEnd)
{
    const bool skipped = std::exchange(m_skippingFrame, false);
    if (skipped || !atFrameEnd || m_frameBuffer.size() != kLiveFrameLength - 1) {
        // One too long was told when it passed a frame's length.
        if (!skipped)
            dropFrameBuffer();
        m_joiningLine = false;
        return true;
    }
    m_joiningLine = false;
    m_frameBuffer += QLatin1Char(kFrameEnd);
    const LiveFrame frame = decodeLiveFrame(m_frameBuffer);
    m_frameBuffer.clear();
    if (frame.complete()) {
        const double used = frame.memoryPositionsUsed();
        m_reportedRecords = used >= 1 && used <= kMemoryPositions ? int(used) : -1;
        // The logger is back.
        m_resumePending = false;
        m_drainingDump = false;
        m_resume.stop();
    }
    emit frameDecoded(frame);
    return frame.complete();
}

void LoggerLink::dropFrameBuffer()
{
    // Neither the end of a frame begun before a start nor the rest of a
    // dump that was left is a damaged frame.
    if (!m_frameBuffer.isEmpty() && !m_joiningLine && !m_drainingDump)
        emit frameDropped(int(m_frameBuffer.size()));
    m_frameBuffer.clear();
}

namespace {
// A read that is the end marker alone, or that ends with a line end and the
// end marker: the last record and the end marker read together.
bool endsWithEndMarker(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    return n > 0 && bytes.at(n - 1) == 'A' && (n == 1 || bytes.at(n - 2) == '\n' || bytes.at(n - 2) == '\r');
}
} // namespace

void LoggerLink::restartFrames()
{
    m_frameBuffer.clear();
    m_skippingFrame = false;
    m_joiningLine = true;
}

bool LoggerLink::takeLeftDumpEnd(QByteArray &bytes)
{
    if (!endsWithEndMarker(bytes))
        return false;
    bytes.chop(1);
    // The dump's last line end ends no frame.
    restartFrames();
    return true;
}

QByteArray LoggerLink::takeTail(const QByteArray &bytes, bool afterSilence)
{
    // The logger's own end marker, after the rest of its dump.
    if (bytes == "A") {
        m_tailRun += bytes;
        closeTail();
        if (const Problem failure = acknowledgeEnd())
            emit failed(failure);
        else
            emit resumeSent();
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
            // More of the dump: the logger sends its own end marker after it.
            if (!m_resumePending)
                expectResume();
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
    return Download::End::FewerRecords;
}

Problem LoggerLink::acknowledgeEnd()
{
    try {
        m_port->writeText(command::downloadAcknowledge);
    } catch (const AppError &e) {
        return e.problem();
    }
    return {};
}

void LoggerLink::downloadStep(int count)
{
    // What came after a read that ended in a line end and "A": that "A" was data.
    m_endCheck.stop();
    QByteArray bytes = m_port->read(count);
    // A logger that never stops would fill the memory: past what any logger
    // holds, the download ends early.
    const qint64 room = kDownloadLimit - m_dump.size();
    const bool tooLong = bytes.size() > room;
    if (tooLong)
        bytes.truncate(room);
    m_dump += QString::fromLatin1(bytes);
    emit downloadReceived(bytes);
    if (tooLong) {
        setMode(Mode::Live, Download::End::TooLong);
        return;
    }
    // The end marker alone ends the transfer. After a line end at the end of
    // a read it is the end marker too, come with the last record while the
    // program was busy, if nothing follows it; anywhere else it is data.
    if (bytes == "A") {
        endTransfer();
        return;
    }
    if (endsWithEndMarker(bytes))
        m_endCheck.start();
    emit downloadProgress();
}

void LoggerLink::endTransfer()
{
    // The dump is finished and shown whether or not the acknowledge gets
    // out; a failed write is told after it.
    const Problem acknowledgeFailure = acknowledgeEnd();
    setMode(Mode::Live, Download::End::Whole);
    Download download = downloadSoFar(Download::End::Whole);
    download.end = endOfDump(download);
    // An end marker may be a damaged byte, whatever the memory was said to
    // hold: digits and line ends that follow at once are the rest of the dump.
    m_tailOpen = true;
    if (download.end != Download::End::Whole)
        expectResume();
    emit downloadFinished(download);
    if (acknowledgeFailure)
        emit failed(acknowledgeFailure);
}

void LoggerLink::handleDeviceLost(const Problem &lost)
{
    // The port is already closed: nothing more may try it.
    cancelRequestGap();
    m_restart.stop();
    m_clockTransfer.stop();
    const bool cutsDownload = m_mode == Mode::Download && !m_dump.isEmpty();
    m_lostLine = lost;
    setMode(Mode::Live, Download::End::LineLost);
    m_lostLine = {};
    m_port->setRts(false);
    setConnected(false);
    if (!cutsDownload)
        emit failed(lost);
}
