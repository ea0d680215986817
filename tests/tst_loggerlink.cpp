// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The logger link on a fake port, with no window: the receive dispatch and
// its frame-buffer rules, the download transfer, the commands on the wire,
// connection changes and a lost device.

#include "core/errors.h"
#include "core/files.h"
#include "core/formats.h"
#include "dumpbuilder.h"
#include "framebuilder.h"
#include "link/loggerlink.h"
#include "testsupport/fakeserialport.h"
#include "testsupport/falldue.h"
#include "testsupport/quicktimings.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestLoggerLink : public QObject {
    Q_OBJECT
    FakeSerialPort *port = nullptr;
    std::unique_ptr<LoggerLink> link;
    QStringList failures;

    QTimer *timer(const char *name) const { return namedTimer(link.get(), name); }
    bool fallDue(const char *name) { return ::fallDue(link.get(), name); }
    void connectLink() { link->toggleConnection(); }
    // Connected, a pause of 40 ms taken as the gap between frames, and
    // `complete` counting the frames that decode whole.
    void connectWithShortPauses(int &complete)
    {
        LoggerLink::Timings t = quickTimings();
        t.frameSilenceMs = 40;
        link->setTimings(t);
        connectLink();
        connect(link.get(), &LoggerLink::frameDecoded, this, [&complete](const LiveFrame &f) { complete += f.complete(); });
    }
    // Requests a download and lets the gap and the restart pass.
    void request(bool wholeMemory = false)
    {
        link->requestDownload(wholeMemory);
        QTRY_VERIFY(!link->inRequestGap());
    }

private slots:
    void init()
    {
        applyApplicationFormats();
        port = new FakeSerialPort;
        link = std::make_unique<LoggerLink>(port);
        link->setTimings(quickTimings());
        failures.clear();
        connect(link.get(), &LoggerLink::failed, this, [this](const Problem &p) { failures << p.message; });
    }
    void cleanup() { link.reset(); }

    // --- connection ------------------------------------------------------
    void connectRaisesRtsThenOpens()
    {
        QSignalSpy changes(link.get(), &LoggerLink::connectionChanged);
        port->feed("12"); // nothing reaches a closed port
        connectLink();
        QVERIFY(link->isConnected());
        QCOMPARE(port->log, QStringList({"open", "rts 1"}));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(link->frameBuffer(), QString());
        QVERIFY(port->written.isEmpty());
    }

    void disconnectDropsRtsBeforeClosingAndKeepsFrameBuffer()
    {
        connectLink();
        port->feed("123");
        port->log.clear();
        link->toggleConnection();
        QCOMPARE(port->log, QStringList({"rts 0", "close"}));
        QVERIFY(!link->isConnected());
        QCOMPARE(link->frameBuffer(), QStringLiteral("123"));
    }

    void failedOpenIsToldAndStaysDisconnected()
    {
        port->setOpenError(QStringLiteral("Unable to open com port (error code: 2): No such file or directory"));
        QSignalSpy changes(link.get(), &LoggerLink::connectionChanged);
        link->toggleConnection();
        QCOMPARE(failures, QStringList{QStringLiteral("Unable to open com port (error code: 2): No such file or directory")});
        QVERIFY(!link->isConnected());
        QVERIFY(changes.isEmpty());
        // RTS stays asked for and applies at the next open.
        QVERIFY(port->rts());
        port->setOpenError(QString());
        link->toggleConnection();
        QVERIFY(link->isConnected());
    }

    void lostDeviceDisconnectsAndTellsOnce()
    {
        connectLink();
        link->requestDownload(false);
        port->loseDevice();
        QCOMPARE(failures.size(), 1);
        QVERIFY(!link->isConnected());
        QCOMPARE(link->mode(), LoggerLink::Mode::Live);
        QVERIFY(!port->rts());
        // Nothing more tries the closed port: no "X", no restart.
        QVERIFY(!link->inRequestGap());
        QVERIFY(!timer("restartTimer")->isActive());
        QCOMPARE(failures.size(), 1);
        QCOMPARE(port->written, QByteArray("8"));
    }

    // --- live frames -----------------------------------------------------
    // A frame is its 103 characters and the closing one the logger sends,
    // after the end of the frame before: frames back to back are each found,
    // and a frame a character longer or shorter, or closed by anything
    // else, is dropped whole.
    void frameEndRules_data()
    {
        QTest::addColumn<int>("prefill"); // digits before, with no frame end
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<int>("decoded");
        QTest::addColumn<int>("dropped");
        QTest::addColumn<int>("bufferAfter");
        const QByteArray f = FrameBuilder().build();
        QByteArray wrongEnd = f;
        wrongEnd[103] = '7';
        QTest::newRow("whole frame in one event") << 0 << QList<QByteArray>{f} << 1 << 0 << 0;
        QTest::newRow("frame across three events") << 0 << QList<QByteArray>{f.left(30), f.mid(30, 50), f.mid(80)} << 1 << 0 << 0;
        QTest::newRow("end of one frame and start of the next")
            << 0 << QList<QByteArray>{f.left(100), f.mid(100) + f.left(10)} << 1 << 0 << 10;
        QTest::newRow("three frames back to back in one event") << 0 << QList<QByteArray>{f + f + f} << 3 << 0 << 0;
        QTest::newRow("back to back, cut across frames")
            << 0 << QList<QByteArray>{(f + f).left(150), (f + f).mid(150) + f.left(1)} << 2 << 0 << 1;
        QTest::newRow("one digit too many")
            << 0 << QList<QByteArray>{f.left(40) + "5" + f.mid(40), f} << 1 << 1 << 0;
        QTest::newRow("one digit missing") << 0 << QList<QByteArray>{f.left(40) + f.mid(41), f} << 1 << 1 << 0;
        QTest::newRow("a wrong closing character")
            << 0 << QList<QByteArray>{wrongEnd, f, f} << 1 << 1 << 0;
        QTest::newRow("a line end for a closing character")
            << 0 << QList<QByteArray>{f.left(103) + "\n", f} << 1 << 1 << 0;
        QTest::newRow("the frame after digits with no end is no frame") << 106 << QList<QByteArray>{f, f} << 1 << 1 << 0;
        QTest::newRow("digits with no end, then a partial frame") << 106 << QList<QByteArray>{f.left(3)} << 0 << 1 << 0;
    }
    void frameEndRules()
    {
        QFETCH(int, prefill);
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(int, decoded);
        QFETCH(int, dropped);
        QFETCH(int, bufferAfter);
        connectLink();
        // Joined at a frame's end, so that what follows is counted.
        port->feed(QByteArray(1, kFrameEnd));
        QSignalSpy frames(link.get(), &LoggerLink::frameDecoded);
        QSignalSpy drops(link.get(), &LoggerLink::frameDropped);
        if (prefill > 0)
            port->feed(QByteArray(prefill, '7'));
        for (const QByteArray &c : chunks)
            port->feed(c);
        int complete = 0;
        for (const auto &args : frames)
            complete += args.at(0).value<LiveFrame>().complete();
        QCOMPARE(complete, decoded);
        QCOMPARE(int(frames.size()), decoded);
        QCOMPARE(int(drops.size()), dropped);
        QCOMPARE(int(link->frameBuffer().size()), bufferAfter);
        QCOMPARE(port->bytesWaiting(), 0);
        if (decoded > 0)
            QCOMPARE(frames.last().at(0).value<LiveFrame>().channels[15], 1600);
    }

    // What comes first after a connect ends a frame begun before it: it is
    // not counted as damaged.
    void theFirstFrameEndAfterAConnectIsNoDamage()
    {
        connectLink();
        QSignalSpy drops(link.get(), &LoggerLink::frameDropped);
        QSignalSpy frames(link.get(), &LoggerLink::frameDecoded);
        const QByteArray f = FrameBuilder().build();
        port->feed(f.mid(60) + f);
        QCOMPARE(drops.size(), 0);
        QCOMPARE(frames.size(), 1);
    }

    // A pause on the line falls between frames: after a frame that lost a
    // byte or holds a letter, the next good frame decodes, however the
    // frames are cut into events.
    void aPauseStartsAFrame_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<int>("chunk"); // bytes an event
        const QByteArray f = FrameBuilder().build();
        QByteArray letter = f;
        letter[50] = 'Z';
        for (int chunk : {1, 14, 104}) {
            QTest::addRow("a byte dropped, %d bytes an event", chunk) << f.left(50) + f.mid(51) << chunk;
            QTest::addRow("a letter, %d bytes an event", chunk) << letter << chunk;
        }
        QTest::addRow("half a frame") << f.left(52) << 14;
        QTest::addRow("a frame and a half") << f + f.left(52) << 104;
    }
    void aPauseStartsAFrame()
    {
        QFETCH(QByteArray, bad);
        QFETCH(int, chunk);
        int complete = 0;
        connectWithShortPauses(complete);
        // 100 ms of silence between frames, on the line's clock.
        qint64 now = 0;
        link->lineClock = [&now] { return now; };
        const QByteArray good = FrameBuilder().build();
        for (const QByteArray &frame : {good, bad, good, good, good}) {
            for (qsizetype at = 0; at < frame.size(); at += chunk)
                port->feed(frame.mid(at, chunk));
            now += 100;
        }
        QCOMPARE(complete, 4 + (bad.size() > good.size()));
    }

    void frameIsDecodedOnlyByTheEventThatCompletesIt()
    {
        connectLink();
        QSignalSpy events(link.get(), &LoggerLink::receiveEvent);
        QSignalSpy frames(link.get(), &LoggerLink::frameDecoded);
        const QByteArray f = FrameBuilder().build();
        port->feed(f.left(103));
        QCOMPARE(events.size(), 1);
        QVERIFY(frames.isEmpty());
        port->feed(f.mid(103));
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().at(0).value<LiveFrame>().timeText(), QStringLiteral("14:30:05"));
    }

    void abandonedFrameSkipsClockTransferAndCostsOnlyItself_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("channelsValid");
        QTest::newRow("unused position 15") << 15 << false;
        QTest::newRow("channel 7") << 50 << false;
        QTest::newRow("memory counter") << 98 << true;
    }
    void abandonedFrameSkipsClockTransferAndCostsOnlyItself()
    {
        QFETCH(int, position);
        QFETCH(bool, channelsValid);
        connectLink();
        link->requestClockSetting();
        QByteArray bad = FrameBuilder().build();
        bad[position] = 'Z';
        QSignalSpy frames(link.get(), &LoggerLink::frameDecoded);
        port->feed(bad);
        QCOMPARE(frames.size(), 1);
        const LiveFrame f = frames.first().at(0).value<LiveFrame>();
        QCOMPARE(f.channelsValid(), channelsValid);
        QVERIFY(!f.complete());
        QCOMPARE(f.failedPosition, position);
        QVERIFY(!timer("clockTransferTimer")->isActive());
        // Closed by its end, it is gone: the next frame decodes at once.
        QCOMPARE(link->frameBuffer(), QString());
        port->feed(FrameBuilder().build());
        QCOMPARE(frames.size(), 2);
        QVERIFY(frames.last().at(0).value<LiveFrame>().complete());
        QVERIFY(timer("clockTransferTimer")->isActive());
    }

    void nulBytesNeverReachTheBuffer()
    {
        connectLink();
        QSignalSpy frames(link.get(), &LoggerLink::frameDecoded);
        QByteArray f = FrameBuilder().build();
        f.insert(50, '\0');
        f.insert(0, '\0');
        port->feed(f);
        QCOMPARE(frames.size(), 1);
        QVERIFY(frames.first().at(0).value<LiveFrame>().complete());
    }

    // --- download ----------------------------------------------------------
    void requestSendsCommandThenStartAfterTheGap_data()
    {
        QTest::addColumn<bool>("wholeMemory");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("own"); // the logger's own timings, else a 25th of them
        QTest::newRow("stored samples") << false << "8" << true;
        QTest::newRow("whole memory") << true << "E" << false;
    }
    void requestSendsCommandThenStartAfterTheGap()
    {
        QFETCH(bool, wholeMemory);
        QFETCH(QString, command);
        QFETCH(bool, own);
        link->setTimings(own ? LoggerLink::Timings{} : quickTimings());
        const LoggerLink::Timings t = link->timings();
        connectLink();
        port->log.clear();
        link->requestDownload(wholeMemory);
        QCOMPARE(port->log, QStringList({"discard", "write " + command}));
        QCOMPARE(link->mode(), LoggerLink::Mode::Download);
        QVERIFY(link->inRequestGap());
        QCOMPARE(timer("requestGapTimer")->interval(), own ? 1000 : t.requestGapMs);
        QCOMPARE(timer("restartTimer")->interval(), own ? 450 : t.restartMs);
        QCOMPARE(timer("clockTransferTimer")->interval(), own ? 100 : t.clockTransferMs);
        // The restart falls due inside the gap and waits for "X"; the gap's
        // end sends it.
        if (own) {
            QVERIFY(fallDue("restartTimer"));
            QCOMPARE(port->log, QStringList({"discard", "write " + command}));
            QVERIFY(fallDue("requestGapTimer"));
        }
        QTRY_COMPARE(port->log, QStringList({"discard", "write " + command, "write X", "discard", "discard"}));
        QVERIFY(!timer("restartTimer")->isActive());
        QCOMPARE(link->dump(), QString());
        QCOMPARE(link->mode(), LoggerLink::Mode::Download);
    }

    void nothingElseReachesTheWireDuringTheGap()
    {
        connectLink();
        link->requestClockSetting();
        link->requestDownload(false);
        // Bytes and clicks in that second wait until "X" has gone out.
        port->feed("A");
        link->sendRate(6);
        QCOMPARE(port->written, QByteArray("8"));
        QCOMPARE(link->dump(), QString());
        QTRY_VERIFY(!link->inRequestGap());
        QCOMPARE(port->written, QByteArray("8X7"));
        // The restart after "X" threw away what waited.
        QCOMPARE(link->dump(), QString());
        QCOMPARE(port->bytesWaiting(), 0);
        QCOMPARE(link->mode(), LoggerLink::Mode::Download);
    }

    void disconnectDuringTheGapComesAfterStart()
    {
        connectLink();
        link->requestDownload(false);
        link->toggleConnection();
        QVERIFY(link->isConnected());
        QTRY_VERIFY(!link->isConnected());
        QCOMPARE(port->written, QByteArray("8X"));
        QCOMPARE(port->log.mid(port->log.size() - 2), QStringList({"rts 0", "close"}));
        QCOMPARE(link->mode(), LoggerLink::Mode::Live);
    }

    void requestWhileDisconnectedOnlyEmptiesTheBuffer()
    {
        link->requestDownload(false);
        QVERIFY(port->log.isEmpty());
        QVERIFY(!link->inRequestGap());
        QVERIFY(!timer("restartTimer")->isActive());
        QCOMPARE(link->mode(), LoggerLink::Mode::Live);
    }

    void requestOnPortClosedUnnoticedFailsAtDiscardOnce()
    {
        connectLink();
        port->closeSilently();
        link->requestDownload(false);
        QCOMPARE(failures.size(), 1);
        QVERIFY(port->written.isEmpty());
        QCOMPARE(link->mode(), LoggerLink::Mode::Live);
        // The restart stops before it touches the port: one more error, not one per tick.
        QVERIFY(fallDue("restartTimer"));
        QVERIFY(!timer("restartTimer")->isActive());
        QCOMPARE(failures.size(), 2);
        for (const QString &failure : std::as_const(failures))
            QVERIFY(failure.startsWith(QLatin1String("PurgeComm function failed")));
    }

    void loneEndMarkerEndsTransfer()
    {
        connectLink();
        request();
        port->written.clear();
        QSignalSpy progress(link.get(), &LoggerLink::downloadProgress);
        QSignalSpy finished(link.get(), &LoggerLink::downloadFinished);
        port->feed("12");
        port->feed("34");
        QCOMPARE(progress.size(), 2);
        port->feed("A");
        QCOMPARE(finished.size(), 1);
        const Download d = finished.first().at(0).value<Download>();
        QCOMPARE(d.dump, QStringLiteral("1234A"));
        QVERIFY(qAbs(d.finishedAt.secsTo(QDateTime::currentDateTime())) < 5);
        QCOMPARE(port->written, QByteArray("x"));
        QCOMPARE(link->mode(), LoggerLink::Mode::Live);
        QCOMPARE(progress.size(), 2);
    }

    void endMarkerWithOtherBytesIsData_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::newRow("after data") << QByteArray("99A");
        QTest::newRow("before data") << QByteArray("A1");
        QTest::newRow("twice") << QByteArray("AA");
    }
    void endMarkerWithOtherBytesIsData()
    {
        QFETCH(QByteArray, chunk);
        connectLink();
        request();
        port->written.clear();
        port->feed(chunk);
        QCOMPARE(link->dump(), QString::fromLatin1(chunk));
        QCOMPARE(link->mode(), LoggerLink::Mode::Download);
        QVERIFY(port->written.isEmpty());
    }

    // --- a line that misbehaves --------------------------------------------
    // An end marker before the records that the last complete frame said the
    // memory holds (and the closing row) ends the download early, saying how
    // many came; without such a frame, or with enough records, it is whole.
    void endMarkerAgainstTheReportedRecords_data()
    {
        QTest::addColumn<QByteArray>("frame"); // before the request; empty for none
        QTest::addColumn<QByteArray>("dump"); // up to the end marker
        QTest::addColumn<bool>("early");
        QTest::addColumn<int>("records"); // told when early
        const QByteArray header = " 04/12/31 07:55:23  2\r\n";
        const QByteArray record = recordOf(9).toLatin1() + "\r\n";
        const QByteArray five = FrameBuilder().records(5).build();
        QTest::newRow("no frame before") << QByteArray() << header + record << false << 0;
        QTest::newRow("five reported, five and the closing row") << five << header + record.repeated(6) << false << 0;
        QTest::newRow("five reported, the whole memory") << five << header + record.repeated(2001) << false << 0;
        QTest::newRow("five reported, cut in the third") << five << header + record.repeated(2) + "000123" << true << 2;
        QTest::newRow("five reported, cut in the closing row") << five << header + record.repeated(5) + "0001" << true << 5;
        QByteArray badCounter = five;
        badCounter[100] = 'x';
        QTest::newRow("counter that did not decode") << badCounter << header + record << false << 0;
        QTest::newRow("counter past the memory") << FrameBuilder().records(2001).build() << header + record << false << 0;
    }
    void endMarkerAgainstTheReportedRecords()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, dump);
        QFETCH(bool, early);
        QFETCH(int, records);
        connectLink();
        port->feed(frame);
        request();
        port->written.clear();
        QSignalSpy finished(link.get(), &LoggerLink::downloadFinished);
        QSignalSpy interrupted(link.get(), &LoggerLink::downloadEndedEarly);
        port->feed(dump);
        port->feed("A");
        QCOMPARE(finished.size(), 1);
        QVERIFY(interrupted.isEmpty());
        const Download d = finished.first().at(0).value<Download>();
        QCOMPARE(d.dump, QString::fromLatin1(dump + "A"));
        QCOMPARE(d.end, early ? Download::End::FewerRecords : Download::End::Whole);
        if (early) {
            QCOMPARE(d.records, records);
            QCOMPARE(d.reportedRecords, 5);
        }
        QCOMPARE(port->written, QByteArray("x"));
        QCOMPARE(link->mode(), LoggerLink::Mode::Live);
    }

    // After an early end, what comes at once and looks like the rest of the
    // dump is the download's, up to the logger's own end marker (acknowledged
    // too); a pause, a letter or a run as long as a frame gives the line back
    // to the live path. "|" stands for a pause on the line, "~" for a second
    // in which the program was busy and the line was not.
    void bytesAfterAnEarlyEnd_data()
    {
        QTest::addColumn<QList<QByteArray>>("after");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<int>("frames"); // complete frames decoded
        QTest::addColumn<QByteArray>("written"); // after the first "x"
        const QByteArray record = recordOf(7).toLatin1() + "\r\n";
        const QByteArray frame = FrameBuilder().build();
        auto byteByByte = [](const QByteArray &bytes) {
            QList<QByteArray> events;
            for (char c : bytes)
                events << QByteArray(1, c);
            return events;
        };
        QTest::newRow("the rest, a byte an event, its end marker, then a frame")
            << byteByByte("456\r\n" + record) + QList<QByteArray>{"A", "|", frame} << "456\r\n" + record + "A" << 1 << QByteArray("x");
        QTest::newRow("a frame at once") << QList<QByteArray>{frame} << QByteArray() << 1 << QByteArray();
        QTest::newRow("a frame, a byte an event") << byteByByte(frame) << QByteArray() << 1 << QByteArray();
        QTest::newRow("a record, a pause, then a frame")
            << QList<QByteArray>{record, "|", frame} << record << 1 << QByteArray();
        // The digits since the last line end start what the live path reads.
        QTest::newRow("digits, then a letter") << QList<QByteArray>{record + "12", "Z"} << record << 0 << QByteArray();
        QTest::newRow("digits held at a pause are kept")
            << QList<QByteArray>{record + "12", "|", frame} << record + "12" << 1 << QByteArray();
        // A second at the wire's rate is 1920 bytes: all of it waits at once.
        const QByteArray second = record.repeated(20);
        QTest::newRow("the program busy, then the rest at once and its end marker")
            << QList<QByteArray>{"~", second, "A"} << second + "A" << 0 << QByteArray("x");
        QTest::newRow("the program busy, the rest and its end marker in one read")
            << QList<QByteArray>{"~", second + "A"} << second + "A" << 0 << QByteArray("x");
        QTest::newRow("an A within a record is no end marker")
            << QList<QByteArray>{record + "12A"} << record << 0 << QByteArray();
        QTest::newRow("the program busy, then less than the line carried: a pause")
            << QList<QByteArray>{"~", frame} << QByteArray() << 1 << QByteArray();
    }
    void bytesAfterAnEarlyEnd()
    {
        QFETCH(QList<QByteArray>, after);
        QFETCH(QByteArray, tail);
        QFETCH(int, frames);
        QFETCH(QByteArray, written);
        int complete = 0;
        connectWithShortPauses(complete);
        port->feed(FrameBuilder().records(5).build());
        request();
        port->feed(" 04/12/31 07:55:23  2\r\n" + recordOf(9).toLatin1() + "\r\n0012");
        port->feed("A");
        port->written.clear();
        QByteArray kept;
        connect(link.get(), &LoggerLink::downloadTail, this, [&kept](const QByteArray &b) { kept += b; });
        complete = 0;
        qint64 now = 0;
        link->lineClock = [&now] { return now; };
        for (const QByteArray &chunk : after) {
            if (chunk == "|" || chunk == "~") {
                now += 1000;
            } else {
                port->feed(chunk);
                ++now;
            }
        }
        QCOMPARE(kept, tail);
        QCOMPARE(complete, frames);
        QCOMPARE(port->written, written);
    }

    // The program busy over the end of a dump: the last record and the end
    // marker come in one read. It is the end marker when the line then stays
    // quiet; anywhere else, or followed by more, an "A" is data.
    void endMarkerAtTheEndOfARead_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<bool>("ended");
        const QByteArray rows = " 04/12/31 07:55:23  2\r\n" + recordOf(9).toLatin1() + "\r\n";
        QTest::newRow("after CR LF, then quiet") << QList<QByteArray>{rows + "A"} << true;
        QTest::newRow("after LF, then quiet") << QList<QByteArray>{rows.chopped(2) + "\nA"} << true;
        QTest::newRow("after CR LF, then more of the dump") << QList<QByteArray>{rows + "A", "123"} << false;
        QTest::newRow("after digits") << QList<QByteArray>{rows + "12A"} << false;
        QTest::newRow("in the middle of a read") << QList<QByteArray>{rows + "A" + rows} << false;
    }
    void endMarkerAtTheEndOfARead()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(bool, ended);
        LoggerLink::Timings t = quickTimings();
        t.frameSilenceMs = 40;
        link->setTimings(t);
        connectLink();
        request();
        port->written.clear();
        QSignalSpy finished(link.get(), &LoggerLink::downloadFinished);
        QByteArray all;
        for (const QByteArray &c : chunks) {
            port->feed(c);
            all += c;
        }
        QVERIFY(finished.isEmpty()); // not before the line was quiet
        // The line stays quiet: the check runs only after an "A" that ended a read.
        QCOMPARE(fallDue("endCheckTimer"), ended);
        QCOMPARE(finished.size(), ended ? 1 : 0);
        QCOMPARE(link->dump(), QString::fromLatin1(all));
        QCOMPARE(port->written, ended ? QByteArray("x") : QByteArray());
        QCOMPARE(link->mode(), ended ? LoggerLink::Mode::Live : LoggerLink::Mode::Download);
        if (ended)
            QCOMPARE(finished.first().at(0).value<Download>().end, Download::End::Whole);
    }

    // A download left any way but its end marker leaves the logger sending
    // the rest of its dump, then waiting for "x": it gets one at the dump's
    // own end marker, or once the line is quiet, and no more once its frames
    // are back.
    void aLeftDownloadGetsItsAcknowledge_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QByteArray>("rest"); // what the logger sends after; empty: nothing
        const QByteArray record = recordOf(9).toLatin1() + "\r\n";
        QTest::newRow("abandoned, the rest and its end marker") << "abandon" << record.repeated(3) + "A";
        QTest::newRow("abandoned, its end marker alone") << "abandon" << QByteArray("A");
        QTest::newRow("abandoned, a quiet line") << "abandon" << QByteArray();
        QTest::newRow("the ceiling, the rest and its end marker") << "ceiling" << record + "A";
        QTest::newRow("the switch off and on, a quiet line") << "switch" << QByteArray();
        QTest::newRow("a lost line and a connect, a quiet line") << "lost" << QByteArray();
        QTest::newRow("a lost line and a connect, the rest and its end marker") << "lost" << record + "A";
    }
    void aLeftDownloadGetsItsAcknowledge()
    {
        QFETCH(QString, way);
        QFETCH(QByteArray, rest);
        LoggerLink::Timings t = quickTimings();
        t.resumeQuietMs = 80;
        t.resumeRetryMs = 150;
        link->setTimings(t);
        connectLink();
        port->feed(FrameBuilder().build());
        request();
        port->feed(" 04/12/31 07:55:23  2\r\n" + recordOf(9).toLatin1() + "\r\n");
        if (way == QLatin1String("abandon")) {
            link->leaveDownloadMode(Download::End::Abandoned);
        } else if (way == QLatin1String("ceiling")) {
            port->feed(QByteArray(kDownloadLimit, '1'));
        } else if (way == QLatin1String("switch")) {
            link->toggleConnection();
            link->toggleConnection();
        } else {
            port->loseDevice();
            link->toggleConnection();
        }
        QCOMPARE(link->mode(), LoggerLink::Mode::Live);
        port->written.clear();
        QSignalSpy resumed(link.get(), &LoggerLink::resumeSent);
        if (!rest.isEmpty()) {
            port->feed(rest);
            QCOMPARE(port->written, QByteArray("x")); // at once
        } else {
            QVERIFY(port->written.isEmpty());
            QVERIFY(fallDue("resumeTimer")); // the line stayed quiet
            QCOMPARE(port->written, QByteArray("x"));
        }
        QCOMPARE(resumed.size(), 1);
        QSignalSpy frames(link.get(), &LoggerLink::frameDecoded);
        port->feed(FrameBuilder().build());
        QCOMPARE(frames.size(), 1);
        // Heard: no "x" again, however long the line stays quiet.
        QVERIFY(!timer("resumeTimer")->isActive());
        QCOMPARE(port->written, QByteArray("x"));
    }

    // A logger that keeps its frames coming gets nothing more: not at a
    // connect, not after a whole download.
    void aLoggerSendingItsFramesGetsNoAcknowledge()
    {
        connectLink();
        // A connect listens for a logger that a download left waiting; its
        // first whole frame says it is live.
        QVERIFY(timer("resumeTimer")->isActive());
        port->feed(FrameBuilder().build());
        QVERIFY(!timer("resumeTimer")->isActive());
        request();
        port->feed(" 04/12/31 07:55:23  2\r\n" + recordOf(9).toLatin1() + "\r\n");
        port->feed("A");
        port->feed(FrameBuilder().build());
        // Nothing more waits to be sent, however long the frames go on.
        QVERIFY(!timer("resumeTimer")->isActive());
        QCOMPARE(port->written, QByteArray("8Xx"));
    }

    void downloadModeTakesEveryEvent()
    {
        connectLink();
        port->feed("12");
        request();
        link->requestClockSetting();
        port->feed(FrameBuilder().build());
        QCOMPARE(link->frameBuffer(), QStringLiteral("12"));
        QVERIFY(link->dump().startsWith(QLatin1String("3014")));
        QVERIFY(timer("clockTransferTimer")->isActive());
    }

    void leavingDownloadModeKeepsTheBuffer()
    {
        connectLink();
        request();
        port->feed("12");
        link->leaveDownloadMode();
        QCOMPARE(link->mode(), LoggerLink::Mode::Live);
        QCOMPARE(link->dump(), QStringLiteral("12"));
    }

    // The acknowledge cannot be written (the port failed unnoticed): the
    // download is whole all the same, finished, and the failure told after it.
    void failedAcknowledgeStillFinishesTheDownload()
    {
        connectLink();
        request();
        QSignalSpy finished(link.get(), &LoggerLink::downloadFinished);
        port->feed("1234");
        port->setWriteError(QStringLiteral("Error de escritura"));
        port->feed("A");
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<Download>().dump, QStringLiteral("1234A"));
        QCOMPARE(link->mode(), LoggerLink::Mode::Live);
        QCOMPARE(failures.size(), 1);
    }

    // A logger that never stops: the download ends as partial exactly at the
    // ceiling, every byte kept was handed on, and the rest goes to the live path.
    void downloadStopsAtTheCeiling()
    {
        connectLink();
        request();
        QSignalSpy interrupted(link.get(), &LoggerLink::downloadEndedEarly);
        qint64 handedOn = 0;
        connect(link.get(), &LoggerLink::downloadReceived, this, [&](const QByteArray &b) { handedOn += b.size(); });
        const QByteArray chunk(100'000, '7');
        while (link->mode() == LoggerLink::Mode::Download)
            port->feed(chunk);
        QCOMPARE(interrupted.size(), 1);
        const Download partial = interrupted.first().first().value<Download>();
        QCOMPARE(partial.end, Download::End::TooLong);
        QCOMPARE(partial.dump.size(), kDownloadLimit);
        QCOMPARE(handedOn, kDownloadLimit);
        port->feed(chunk);
        QCOMPARE(link->dump().size(), kDownloadLimit);
        QVERIFY(!port->written.endsWith('x')); // no acknowledge: it did not end
    }

    // Every way the link leaves a download before its end marker says which.
    void endedEarlyDownloadsSayHow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<Download::End>("end");
        QTest::newRow("switch") << "switch" << Download::End::Disconnected;
        QTest::newRow("abandoned") << "leave" << Download::End::Abandoned;
        QTest::newRow("port closed as the application ends") << "close" << Download::End::Closed;
        QTest::newRow("requested again") << "again" << Download::End::Repeated;
        QTest::newRow("line lost") << "lost" << Download::End::LineLost;
    }
    void endedEarlyDownloadsSayHow()
    {
        QFETCH(QString, how);
        QFETCH(Download::End, end);
        connectLink();
        request();
        port->feed("12");
        QSignalSpy interrupted(link.get(), &LoggerLink::downloadEndedEarly);
        if (how == QLatin1String("switch"))
            link->toggleConnection();
        else if (how == QLatin1String("leave"))
            link->leaveDownloadMode();
        else if (how == QLatin1String("close"))
            link->closePort();
        else if (how == QLatin1String("again"))
            link->requestDownload(false);
        else
            port->loseDevice();
        QCOMPARE(interrupted.size(), 1);
        const Download partial = interrupted.first().first().value<Download>();
        QCOMPARE(partial.dump, QStringLiteral("12"));
        QCOMPARE(partial.end, end);
        QTRY_VERIFY(!link->inRequestGap());
    }

    void heldReceiveEventsComeAfterRelease()
    {
        connectLink();
        QSignalSpy frames(link.get(), &LoggerLink::frameDecoded);
        link->holdReceiveEvents();
        port->feed(FrameBuilder().build());
        QVERIFY(frames.isEmpty());
        link->releaseReceiveEvents();
        QTRY_COMPARE(frames.size(), 1);
    }

    // --- commands ----------------------------------------------------------
    void clockMessage_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QChar>("dateSeparator");
        QTest::addColumn<QChar>("timeSeparator");
        QTest::addColumn<QByteArray>("message");
        const QDateTime a(QDate(2008, 2, 3), QTime(9, 5, 7));
        const QDateTime b(QDate(2009, 12, 31), QTime(23, 59, 59));
        const QDateTime c(QDate(2010, 1, 1), QTime(0, 0, 0));
        for (const auto &[tag, date, time] : {std::tuple{"slash colon", QChar('/'), QChar(':')},
                                              std::tuple{"hyphen dot", QChar('-'), QChar('.')}}) {
            QTest::addRow("09:05:07 3 Feb 2008, %s", tag) << a << date << time << QByteArray("3090507030208");
            QTest::addRow("23:59:59 31 Dec 2009, %s", tag) << b << date << time << QByteArray("3235959311209");
            QTest::addRow("00:00:00 1 Jan 2010, %s", tag) << c << date << time << QByteArray("3000000010110");
        }
    }
    void clockMessage()
    {
        QFETCH(QDateTime, now);
        QFETCH(QChar, dateSeparator);
        QFETCH(QChar, timeSeparator);
        QFETCH(QByteArray, message);
        formatSettings().dateSeparator = dateSeparator;
        formatSettings().timeSeparator = timeSeparator;
        link->clock = [now] { return now; };
        connectLink();
        port->feed("1234");
        link->requestClockSetting();
        QVERIFY(link->clockSettingPending());
        QVERIFY(port->written.isEmpty());

        port->feed("5");
        QVERIFY(timer("clockTransferTimer")->isActive());
        QCOMPARE(timer("clockTransferTimer")->interval(), link->timings().clockTransferMs);
        QVERIFY(port->written.isEmpty());
        QTRY_COMPARE(port->written, message);
        // One write per character, and the frame buffer started afresh.
        QCOMPARE(port->writes.size(), 13);
        QCOMPARE(link->frameBuffer(), QString());
        QVERIFY(!link->clockSettingPending());
        QVERIFY(!timer("clockTransferTimer")->isActive());
        // Once only: later events send nothing more.
        port->feed(FrameBuilder().build());
        QVERIFY(!timer("clockTransferTimer")->isActive());
        QCOMPARE(port->written, message);
        formatSettings().dateSeparator = QLatin1Char('/');
        formatSettings().timeSeparator = QLatin1Char(':');
    }

    void pendingClockSettingSurvivesReconnect()
    {
        connectLink();
        link->requestClockSetting();
        link->toggleConnection(); // disconnect before any byte came
        QVERIFY(link->clockSettingPending());
        connectLink();
        // Not before the logger is heard.
        QVERIFY(!timer("clockTransferTimer")->isActive());
        QVERIFY(port->written.isEmpty());
        port->feed(FrameBuilder().build());
        QTRY_COMPARE(port->written.size(), 13);
    }

    void clockSettingWhileDisconnectedIsNotKept()
    {
        link->requestClockSetting();
        QVERIFY(!link->clockSettingPending());
        connectLink();
        port->feed(FrameBuilder().build());
        QVERIFY(!timer("clockTransferTimer")->isActive());
        QVERIFY(port->written.isEmpty());
    }

    void failedClockWriteIsReportedOnce()
    {
        connectLink();
        link->requestClockSetting();
        port->setWriteError(QStringLiteral("WriteFile function failed (error code: 5)"));
        port->feed("1");
        QTRY_COMPARE(failures.size(), 1);
        QVERIFY(!timer("clockTransferTimer")->isActive()); // no second try
        QCOMPARE(failures.size(), 1);
    }

    void rateCommands_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("15, 30, 60") << true << QList<int>{4, 5, 6} << QByteArray("567");
        QTest::newRow("codes the PC does not set") << true << QList<int>{-1, 0, 1, 3, 7} << QByteArray();
        QTest::newRow("disconnected") << false << QList<int>{6} << QByteArray();
    }
    void rateCommands()
    {
        QFETCH(bool, connected);
        QFETCH(QList<int>, codes);
        QFETCH(QByteArray, written);
        if (connected)
            connectLink();
        for (int code : codes)
            link->sendRate(code);
        QCOMPARE(port->written, written);
        QCOMPARE(port->writes.size(), written.size());
    }

    void rateCommandOnPortClosedUnnoticedIsTold()
    {
        connectLink();
        port->closeSilently();
        link->sendRate(4);
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.first().startsWith(QLatin1String("WriteFile function failed")));
    }
};

QTEST_MAIN(TestLoggerLink)
#include "tst_loggerlink.moc"
