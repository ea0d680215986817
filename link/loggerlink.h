// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logger at the other end of the serial line. Owns the port, the frame
// buffer and the dump; runs every receive event; carries the
// command set. Windows listen to its signals and call it back; it holds no
// widget.

#include "link/liveframe.h"
#include "link/serialport.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// A download as it ended: the dump as received (end marker included when it
// came), and how it ended.
struct Download {
    // Every way a download can end; all but the first end it early.
    enum class End {
        Whole,        // the end marker came alone
        LineLost,     // the device went away
        Disconnected, // the connect switch
        Abandoned,    // the user left it (main window activation)
        Closed,       // the application ends
        Repeated,     // a new request started over
        TooLong,      // more than any logger holds: the ceiling was reached
        FewerRecords, // the end marker came alone, before the records the logger reported
    };
    QString dump;
    QDateTime finishedAt;
    End end = End::Whole;
    // A lost line: the link's message, told with the download, not apart.
    Problem lineLost = Problem();
    // An early end: the records that came whole, of those the last live
    // frame before the request said the memory held.
    int records = 0;
    int reportedRecords = 0;
};

class LoggerLink : public QObject {
    Q_OBJECT
public:
    // Live: receive events feed the frame buffer. Download: they feed the
    // dump until the end marker comes alone.
    enum class Mode { Live, Download };
    Q_ENUM(Mode)

    static constexpr int kRequestGapMs = 1000; // between "8"/"E" and "X"
    static constexpr int kRestartMs = 450;     // then what came so far is thrown away
    static constexpr int kClockTransferMs = 100;
    // The logger pauses between live frames; bytes come without a pause
    // within one. A receive event after a silence this long starts a frame.
    // Long enough that a busy user interface, which delays the events and
    // not the bytes, seldom splits a frame.
    static constexpr int kFrameSilenceMs = 200;
    // A logger left in its download (ended early, or found so at a connect)
    // sends nothing until it gets "x": a line quiet this long, with no whole
    // frame since, gets one; longer than the logger's frame period, so a
    // logger that sends its frames never does. Then again this often.
    static constexpr int kResumeQuietMs = 1200;
    static constexpr int kResumeRetryMs = 3000;
    // The logger's; tests whose subject is not time shorten them, keeping
    // their order (the restart falls due inside the gap).
    struct Timings {
        int requestGapMs = kRequestGapMs;
        int restartMs = kRestartMs;
        int clockTransferMs = kClockTransferMs;
        int frameSilenceMs = kFrameSilenceMs;
        int resumeQuietMs = kResumeQuietMs;
        int resumeRetryMs = kResumeRetryMs;
    };

    // Takes the port as its child.
    explicit LoggerLink(SerialPort *port, QObject *parent = nullptr);
    ~LoggerLink() override;

    SerialPort &port() const { return *m_port; }
    Timings timings() const { return m_timings; }
    void setTimings(const Timings &timings);
    const PortSettings &portSettings() const { return m_port->settings(); }
    void setPortSettings(const PortSettings &settings) { m_port->setSettings(settings); }

    // The connect switch's state: on after a successful open until a
    // disconnect or a lost device. Commands test this, not the port.
    bool isConnected() const { return m_connected; }
    Mode mode() const { return m_mode; }
    const QString &frameBuffer() const { return m_frameBuffer; }
    // The download gathered so far: the dump.
    const QString &dump() const { return m_dump; }
    bool clockSettingPending() const { return m_clockSettingPending; }
    // True from the download request until "X" has gone out.
    bool inRequestGap() const { return m_requestGap.isActive(); }

    // The connect switch: closes an open port (RTS first), else raises RTS and
    // opens. A port that cannot be opened is told by `failed`.
    void toggleConnection();
    // Drops RTS and closes, as the application ends: a running download is
    // ended early and kept.
    void closePort();
    // "8" (or "E" for the whole memory), the gap, then "X". Does nothing
    // while disconnected except empty the dump. A command that
    // cannot be written ends the request there and is told by `failed`.
    void requestDownload(bool wholeMemory);
    // Back to live mode; the dump is kept. `end` says why.
    void leaveDownloadMode(Download::End end = Download::End::Abandoned);
    // Sets the logger's rate (codes 4, 5, 6), when connected.
    void sendRate(int rateCode);
    // When connected, the clock-setting message goes out 100 ms after the
    // next receive event.
    void requestClockSetting();

    // Receive events wait (bytes stay queued) until as many releases as holds.
    void holdReceiveEvents() { m_port->holdReceiveEvents(); }
    void releaseReceiveEvents() { m_port->releaseReceiveEvents(); }

    // The PC clock read for the clock-setting message; tests replace it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // A monotonic clock in ms, for the silences between receive events;
    // tests and fuzzers replace it.
    std::function<qint64()> lineClock = [] { return QDeadlineTimer::current().deadline(); };

signals:
    void connectionChanged(bool connected);
    void modeChanged(LoggerLink::Mode mode);
    // A receive event begins, in the mode it will be handled in.
    void receiveEvent(LoggerLink::Mode mode);
    // What the receive event brought is handled (not after one that threw).
    void receiveEventEnded();
    // The frame buffer held a whole frame; `frame` says how far decoding got.
    void frameDecoded(const LiveFrame &frame);
    // Characters between two frame ends that are no frame (a byte lost or
    // added, a wrong closing character): dropped, never decoded.
    void frameDropped(int characters);
    // "x" went out to bring back a logger that went on with its dump after
    // the download was left or ended early.
    void resumeSent();
    // The throw-away after the request is done: what comes next is the dump.
    void downloadStarted();
    // The bytes of one download step, as they were added to the buffer.
    void downloadReceived(const QByteArray &bytes);
    // One download step that was not the end marker.
    void downloadProgress();
    void downloadFinished(const Download &download);
    // Bytes that came right after an early end marker and look like the rest
    // of the dump (digits and line ends, a line end at least every record):
    // they belong with that download, not with the live frames.
    void downloadTail(const QByteArray &bytes);
    // The link left a download before its end marker with bytes gathered:
    // these are they, and `download.end` says why.
    void downloadEndedEarly(const Download &download);
    // Every failure of the link, whatever raised it: a port that would not
    // open, a command that could not be written (by a call or by the link's
    // own timers), the device gone (the link is disconnected by then), unless
    // it cut a download short: `downloadEndedEarly` carries it then.
    // Errors inside a receive event are not told.
    void failed(const Problem &problem);

private:
    void handleReceiveEvent(int count);
    void receiveStep(int count);
    void downloadStep(int count);
    // False when a frame was abandoned.
    bool liveStep(QByteArray bytes, bool afterSilence);
    // One frame's characters up to its closing one: decoded when it is a
    // frame, else dropped. False when a frame was abandoned.
    bool closeFrame(bool atFrameEnd);
    void dropFrameBuffer();
    // The next frame end closes no frame begun before it: after a start,
    // the clock-setting message, a download.
    void restartFrames();
    // A logger left in its download: watched until a whole frame comes.
    void expectResume();
    // The end of the dump a left download still sends: "A" alone, or after
    // a line end at the end of a read. Takes it from `bytes`.
    bool takeLeftDumpEnd(QByteArray &bytes);
    void sendResume();
    // The end marker: "x", back to live mode, the dump told.
    void endTransfer();
    // "x"; the failure to tell, or empty.
    Problem acknowledgeEnd();
    // The dump's end: whole, or early when fewer records came than the
    // memory held; `download` gets the counts.
    Download::End endOfDump(Download &download) const;
    // What of `bytes` is the tail of an early dump is told; the rest is returned.
    QByteArray takeTail(const QByteArray &bytes, bool afterSilence);
    void closeTail();
    void restartDownload();
    void finishRequestGap();
    void cancelRequestGap();
    void sendClockSetting();
    void handleDeviceLost(const Problem &lost);
    // Leaving download mode any way but `End::Whole` cuts it short.
    void setMode(Mode mode, Download::End end);
    Download downloadSoFar(Download::End end) const;
    Problem m_lostLine; // while a lost line ends a download
    void setConnected(bool connected);
    // During the request gap nothing but "X" may reach the wire: what the
    // user asks for meanwhile is done right after it, in order. True when
    // `action` was put off.
    bool putOffDuringGap(std::function<void()> action);
    void guarded(const std::function<void()> &action);

    SerialPort *m_port;
    QString m_frameBuffer;
    // Past a frame's length with no closing character: the rest up to the
    // next one is no frame.
    bool m_skippingFrame = false;
    // What comes first after a start is a frame's end, not counted as damaged.
    bool m_joiningLine = true;
    bool m_resumePending = false;
    // What comes meanwhile is the rest of a dump left behind.
    bool m_drainingDump = false;
    QTimer m_resume;
    // A read that ends with a line end and "A": the end marker if the line
    // then stays quiet.
    QTimer m_endCheck;
    QString m_dump;
    Mode m_mode = Mode::Live;
    bool m_connected = false;
    // Records in the memory, as the last complete live frame said (-1 unknown),
    // and as it said when the download was requested.
    int m_reportedRecords = -1;
    int m_recordsAtRequest = -1;
    // After an early end: open while what comes looks like more of the dump;
    // the digits since its last line end, held until one comes; its size.
    bool m_tailOpen = false;
    QByteArray m_tailRun;
    qint64 m_tailSize = 0;
    qint64 m_lastEventMs = 0;
    bool m_clockSettingPending = false;
    Timings m_timings;
    QTimer m_requestGap;
    QTimer m_restart;
    QTimer m_clockTransfer;
    QList<std::function<void()>> m_afterGap;
};

Q_DECLARE_METATYPE(Download)
Q_DECLARE_METATYPE(LiveFrame)
