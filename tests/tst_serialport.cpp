// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The serial port layer: receive events, closed-port errors, open errors; the
// system's port against the simulated logger, every byte of its frames.

#include "core/errors.h"
#include "testsupport/fakeserialport.h"
#include "link/liveframe.h"
#include "link/systemport.h"
#include "simprocess.h"

#include <QElapsedTimer>
#include <QTest>

#include <cerrno>
#include <cstring>

class TestSerialPort : public QObject {
    Q_OBJECT
private slots:
    void receiveEventsAreNeverNested()
    {
        FakeSerialPort port;
        port.open();
        QList<int> counts;
        QByteArray seen;
        port.setReceiveHandler([&](int count) {
            counts << count;
            seen += port.read(count);
            if (counts.size() == 1) {
                // Bytes arriving while the handler runs wait for the next event.
                port.feed("456");
                QCOMPARE(counts.size(), 1);
            }
        });
        port.feed("123");
        QCOMPARE(counts, QList<int>{3});
        QTRY_COMPARE(counts, (QList<int>{3, 3}));
        QCOMPARE(seen, QByteArray("123456"));
    }

    void nulBytesAreDroppedAndCountedOut()
    {
        FakeSerialPort port;
        port.open();
        int count = -1;
        port.setReceiveHandler([&](int c) {
            count = c;
            QCOMPARE(port.read(c), QByteArray("AB"));
        });
        port.feed(QByteArray("A\0\0B", 4));
        QCOMPARE(count, 2);
        port.feed(QByteArray("\0", 1));
        QCOMPARE(count, 2); // nothing left to report: no event
    }

    // Whatever a handler does, the queue stays bounded: a flood keeps its newest bytes.
    void receiveQueueIsBounded()
    {
        FakeSerialPort port;
        port.open();
        port.holdReceiveEvents(); // as while nothing is read
        const QByteArray block(256 * 1024, '7');
        for (int i = 0; i < 12; ++i)
            port.feed(block);
        port.feed("END");
        QCOMPARE(port.bytesWaiting(), int(SerialPort::kQueueLimit));
        QByteArray seen;
        port.setReceiveHandler([&](int count) { seen += port.read(count); });
        port.releaseReceiveEvents();
        QTRY_COMPARE(seen.size(), SerialPort::kQueueLimit);
        QVERIFY(seen.endsWith("7END"));
    }

    void closedPortRefusesWriteAndDiscard()
    {
        FakeSerialPort port;
        QVERIFY_THROWS_EXCEPTION(AppError, port.writeText("8"));
        QVERIFY_THROWS_EXCEPTION(AppError, port.discardInput());
        QVERIFY(port.written.isEmpty());
        port.close(); // nothing happens
        QVERIFY(port.log.isEmpty());
    }

    void rtsIsRememberedUntilOpen()
    {
        FakeSerialPort port;
        port.setRts(true);
        QVERIFY(port.rtsChanges.isEmpty());
        port.open();
        QCOMPARE(port.log, QStringList({"open", "rts 1"}));
        port.setRts(false);
        port.close();
        QCOMPARE(port.log, QStringList({"open", "rts 1", "rts 0", "close"}));
    }

#ifdef Q_OS_UNIX
    void openErrorNamesTheCause_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("mentionsDialout");
        QTest::newRow("missing device") << ENOENT << "No such file or directory" << false;
        QTest::newRow("no permission") << EACCES << "Permission denied" << true;
        QTest::newRow("busy") << EBUSY << "Device or resource busy" << false;
    }
    void openErrorNamesTheCause()
    {
        QFETCH(int, code);
        QFETCH(QString, reason);
        QFETCH(bool, mentionsDialout);
        const Problem problem = openFailure(QStringLiteral("/dev/ttyUSB0"), code, reason);
        const QString text = problem.message;
        QVERIFY(text.startsWith(QStringLiteral("Unable to open com port (error code: %1): %2").arg(code).arg(reason)));
        QCOMPARE(text.contains(QLatin1String("dialout")), mentionsDialout);
        QCOMPARE(problem.where, QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(problem.systemError, code);
    }

    void qtPortOnMissingDeviceFailsWithErrno()
    {
        SystemPort port;
        PortSettings s = port.settings();
        s.portName = QStringLiteral("/dev/quirante-missing");
        port.setSettings(s);
        try {
            port.open();
            QFAIL("opened a missing device");
        } catch (const AppError &e) {
            // The system's own reason, in the user's language.
            QCOMPARE(e.message(), QStringLiteral("Unable to open com port (error code: 2): ")
                                      + QString::fromLocal8Bit(std::strerror(ENOENT)));
        }
        QVERIFY(!port.isOpen());
    }
#else
    void missingPortFailsWithTheSystemsCode()
    {
        SystemPort port;
        PortSettings s = port.settings();
        s.portName = QStringLiteral("COM97");
        port.setSettings(s);
        QVERIFY_THROWS_EXCEPTION(AppError, port.open());
        QVERIFY(!port.isOpen());
        try {
            port.open();
        } catch (const AppError &e) {
            QVERIFY2(e.message().startsWith(QLatin1String("Unable to open com port (win error code: 2)")),
                     qPrintable(e.message()));
        }
    }
#endif

    // The simulated logger on the other end of a pseudo-terminal: started here
    // on Linux; on Windows the port is VIRDELO_TEST_PORT, which the caller
    // has joined to a simulator. Its frames come with pauses between them,
    // in 14-byte writes at the line's pace: after the first (it may have
    // begun before the port opened), every burst is one whole frame. On
    // Windows, by both paths: the driver's events and the poll.
    void systemPortReceivesEveryByte_data()
    {
        QTest::addColumn<bool>("pollOnly");
        QTest::addColumn<QString>("path");
        QTest::newRow("events") << false << "eventos";
#ifdef Q_OS_WIN
        QTest::newRow("poll") << true << "sondeo";
#endif
    }
    void systemPortReceivesEveryByte()
    {
        QFETCH(bool, pollOnly);
        QFETCH(QString, path);
        SimProcess sim;
        QString device = qEnvironmentVariable("VIRDELO_TEST_PORT");
        if (device.isEmpty()) {
#ifdef Q_OS_UNIX
            device = sim.start({QStringLiteral("--interval"), QStringLiteral("500"), QStringLiteral("--chunk"),
                                QStringLiteral("14")});
            QVERIFY(!device.isEmpty());
#else
            QSKIP("VIRDELO_TEST_PORT names no port joined to the simulated logger");
#endif
        }
        SystemPort port;
        PortSettings s = port.settings();
        s.portName = device;
        port.setSettings(s);
        port.setPollOnly(pollOnly);
        QList<QByteArray> bursts{QByteArray()};
        QElapsedTimer sinceLast;
        port.setReceiveHandler([&](int count) {
            // A frame's writes come 7 ms apart, frames 440 ms apart: a
            // burst ends at a silence either side of 200 ms, however late
            // a loaded machine runs this handler.
            if (sinceLast.isValid() && sinceLast.elapsed() > 200 && !bursts.last().isEmpty())
                bursts << QByteArray();
            bursts.last() += port.read(count);
            sinceLast.start();
        });
        port.open();
        qInfo("receive path: %s", qPrintable(port.receivePath()));
        QCOMPARE(port.receivePath(), path);
        QTRY_VERIFY_WITH_TIMEOUT(bursts.size() >= 5, 15000);
        port.close();
        QVERIFY(port.receivePath().isEmpty());
        int bytes = 0;
        for (int i = 1; i < bursts.size() - 1; ++i) {
            QCOMPARE(bursts.at(i).size(), kLiveFrameLength);
            QVERIFY(decodeLiveFrame(QString::fromLatin1(bursts.at(i))).complete());
            bytes += int(bursts.at(i).size());
        }
        qInfo("%d whole frames, %d of %d bytes", int(bursts.size()) - 2, bytes, (int(bursts.size()) - 2) * kLiveFrameLength);
    }
};

QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serialport.moc"
