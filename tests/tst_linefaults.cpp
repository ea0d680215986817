// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// A line that misbehaves, end to end on the simulated logger: damaged
// frames and a damaged byte read as the end marker, hang-ups, a logger that
// never ends its dump or never sends the end marker.

#include "simtest.h"
#include "testsupport/falldue.h"
#include "testsupport/outcomes.h"

#include <QElapsedTimer>

class TestLineFaults : public SimTest {
    Q_OBJECT

private slots:
    void init() { setUpSim(); }
    void cleanup() { tearDownSim(); }

    void killedSimulatorGivesOneErrorAndDisconnects()
    {
        connectAndWaitForFrame();
        sim.kill();
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 5000);
        QVERIFY(disconnectedShown());
        QVERIFY(!link->port().isOpen());
        // No storm of errors afterwards: nothing is left to try again.
        QCOMPARE(runningTimers(link), QStringList());
        QCoreApplication::processEvents();
        QCOMPARE(errors.size(), 1);
    }

    void framesSurviveLineFaults_data()
    {
        QTest::addColumn<QStringList>("faults");
        QTest::newRow("random chunks and NUL bytes") << QStringList{"--chunks", "--nul"};
        QTest::newRow("a non-digit in every third frame") << QStringList{"--bad-every", "3"};
    }
    void framesSurviveLineFaults()
    {
        QFETCH(QStringList, faults);
        startSimulator(faults);
        QSignalSpy timeShown(link, &LoggerLink::frameDecoded);
        QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(framesShown(timeShown) >= 3, 15000);
        QCOMPARE(part<QLineEdit>(main, "memoryUsedBox")->text(), QStringLiteral("120"));
        QVERIFY(errors.isEmpty());
    }

    // At the wire's pace, 14 bytes at a time as a FIFO hands them over: a
    // damaged frame costs only itself, whether a byte went missing or a
    // letter came in: no two frames decode more than two periods apart, and
    // the live log has a row for every frame shown.
    void damagedFramesCostOnlyThemselves_data()
    {
        QTest::addColumn<QStringList>("fault");
        QTest::newRow("one frame loses a byte") << QStringList{"--drop-byte", "3"};
        QTest::newRow("a letter in every fifth frame") << QStringList{"--bad-every", "5"};
    }
    void damagedFramesCostOnlyThemselves()
    {
        QFETCH(QStringList, fault);
        const int period = 500;
        startSimulator(fault + QStringList{"--chunk", "14", "--interval", QString::number(period)}, true);
        QSignalSpy frames(link, &LoggerLink::frameDecoded);
        // When each frame decoded whole, to the millisecond (the live log
        // keeps whole seconds only).
        QElapsedTimer clock;
        clock.start();
        QList<qint64> decodedAt;
        QObject listening;
        connect(link, &LoggerLink::frameDecoded, &listening, [&](const LiveFrame &frame) {
            if (frame.complete())
                decodedAt << clock.elapsed();
        });
        connectAndWaitForFrame();
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 12, 20000);
        const QString path = windows->session().liveLogPath();
        QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
        const SavedFile log = mustHave(readSavedFile(path));
        QVERIFY2(log.damage.message.isEmpty(), qPrintable(log.damage.message));
        QCOMPARE(qsizetype(log.pcTimesMs.size()), qsizetype(framesShown(frames)));
        qint64 longest = 0;
        for (qsizetype i = 1; i < decodedAt.size(); ++i)
            longest = qMax(longest, decodedAt[i] - decodedAt[i - 1]);
        // A damaged frame came, and nothing after it was lost.
        QVERIFY2(longest > 1.5 * period && longest < 2.5 * period, qPrintable(QStringLiteral("%1 ms").arg(longest)));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    }

    // At the wire's pace, a byte of record 50 of 100 arrives as a lone "A":
    // the download ends early and says so, the data window shows the 49
    // records before it, and the partial file holds every byte the logger
    // sent, its own end marker last.
    void strayEndMarkerKeepsEveryByte()
    {
        startSimulator({"--samples", "100", "--stray-a", "50", "--interval", "1000"}, true);
        connectAndWaitForFrame();
        QCOMPARE(part<QLineEdit>(main, "memoryUsedBox")->text(), QStringLiteral("100"));
        int rows = -1;
        bool acknowledged = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!windows->dataWindow()->isVisible() || rows >= 0)
                return;
            rows = windows->dataWindow()->recording().rowCount;
            // The rest of the dump, then the logger's end marker, acknowledged.
            // The window closes whatever came, so that a failure cannot hang.
            acknowledged = QTest::qWaitFor([&] { return port->written.endsWith("xx"); }, 20000);
            windows->dataWindow()->close();
        });
        poll.start();
        QTest::mouseClick(part<ColourButton>(main, "downloadButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(rows >= 0 && !windows->dataWindow()->isVisible(), 30000);
        poll.stop();
        QVERIFY2(acknowledged, qPrintable(QStringLiteral("sent \"%1\", told: %2")
                                              .arg(QString::fromLatin1(port->written), errors.join(QLatin1Char(' ')))));
        QCOMPARE(rows, 49);
        QTRY_COMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("La descarga terminó antes de tiempo: 49 de 100 registros.")),
                 qPrintable(errors.first()));
        const QStringList files = QDir(windows->archiveFolder()).entryList({QStringLiteral("descarga*")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(QLatin1String("descarga-parcial-")));
        const QByteArray kept = readAll(QDir(windows->archiveFolder()).filePath(files.first()));
        // The header, 100 records and the closing row, CR LF each, one byte of
        // record 50 an "A", then the end marker.
        const QList<QByteArray> lines = kept.split('\n');
        QCOMPARE(lines.size(), 103);
        QCOMPARE(lines.last(), QByteArray("A"));
        for (int i = 1; i <= 101; ++i) {
            QByteArray record = lines.at(i);
            QVERIFY2(record.endsWith('\r') && record.size() == 97, qPrintable(QString::number(i)));
            if (i == 50) {
                QCOMPARE(record.count('A'), 1);
                record.replace('A', '0');
            }
            QVERIFY2(std::all_of(record.begin(), record.end() - 1, [](char c) { return c >= '0' && c <= '9'; }),
                     qPrintable(QString::number(i)));
        }
    }

    // At the wire's pace, a frame a second: every way a download can end
    // leaves the logger sending its frames again within two frame periods
    // of the line being back, and keeps what it should of the dump.
    void everyWayOutBringsTheFramesBack_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("kept");    // "entera", "parcial", or "parte" (a partial that is a prefix)
        QTest::addColumn<QString>("message"); // how the message starts; empty: none
        const QString cut = QStringLiteral("La descarga se interrumpió antes de terminar.");
        QTest::newRow("Escape") << "escape" << QStringList() << "parte" << cut;
        QTest::newRow("the switch off and on") << "switch" << QStringList() << "parte" << cut;
        QTest::newRow("the line lost and back")
            << "replug" << QStringList{"--hangup-after", "3000", "--replug-after", "500"} << "parte"
            << "Se perdió la conexión";
        QTest::newRow("the ceiling")
            << "ceiling" << QStringList{"--extra-records", "11000", "--baud", "2000000"} << "parte"
            << "El registrador envió más de 1 MB";
        QTest::newRow("a stall until the end marker has come") << "stall" << QStringList() << "entera" << "";
        QTest::newRow("a stray A, a live frame before the request")
            << "stray" << QStringList{"--stray-a", "50"} << "parcial"
            << "La descarga terminó antes de tiempo: 49 de 100 registros.";
        QTest::newRow("a stray A, no live frame before the request")
            << "stray-first" << QStringList{"--stray-a", "50"} << "parcial"
            << "La descarga terminó antes de tiempo: tras la marca de fin siguieron llegando registros";
    }
    void everyWayOutBringsTheFramesBack()
    {
        QFETCH(QString, way);
        QFETCH(QStringList, options);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        const int period = 1000;
        QTemporaryDir scratch;
        const QString sentPath = scratch.filePath(QStringLiteral("enviado.txt"));
        startSimulator(options + QStringList{"--samples", "100", "--interval", QString::number(period), "--dump-file", sentPath},
                       true);
        QElapsedTimer clock;
        clock.start();
        qint64 lineBack = -1, firstFrame = -1;
        QObject listening;
        connect(link, &LoggerLink::frameDecoded, &listening, [&](const LiveFrame &f) {
            if (f.complete() && lineBack >= 0 && firstFrame < 0)
                firstFrame = clock.elapsed();
        });
        // The logger's own end marker came after the dump it went on with:
        // "x" goes out at once.
        connect(link, &LoggerLink::resumeSent, &listening, [&] {
            if (lineBack < 0 && way != QLatin1String("switch") && way != QLatin1String("replug"))
                lineBack = clock.elapsed();
        });
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, this, [this] {
            if (windows->dataWindow()->isVisible())
                windows->dataWindow()->close();
        });
        closer.start();

        if (way == QLatin1String("stray-first")) {
            // The request goes before the logger's first frame.
            QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
            QVERIFY(connectedShown());
        } else {
            connectAndWaitForFrame();
        }
        QTest::mouseClick(part<ColourButton>(main, "downloadButton"), Qt::LeftButton);
        const auto dumpPast = [this](qsizetype n) { return link->dump().size() > n; };
        if (way == QLatin1String("escape")) {
            QTRY_VERIFY_WITH_TIMEOUT(dumpPast(3000), 10000);
            part<QAction>(main, "abandonDownloadAction")->trigger();
        } else if (way == QLatin1String("switch")) {
            QTRY_VERIFY_WITH_TIMEOUT(dumpPast(3000), 10000);
            QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
            QTest::qWait(300); // the user's pause, not a rule's: the logger goes on sending meanwhile
            QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
            lineBack = clock.elapsed();
        } else if (way == QLatin1String("replug")) {
            QTRY_VERIFY_WITH_TIMEOUT(!link->isConnected(), 15000);
            const QString again = sim.nextLine(5000);
            QVERIFY(!again.isEmpty());
            PortSettings settings = link->portSettings();
            settings.portName = again;
            link->setPortSettings(settings);
            QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
            QVERIFY(connectedShown());
            lineBack = clock.elapsed();
        } else if (way == QLatin1String("stall")) {
            // The program does not read while the dump's last 60 bytes come:
            // the last record and the end marker come in one read.
            QTRY_VERIFY_WITH_TIMEOUT(dumpPast(22 + 101 * 98 - 61), 15000);
            link->holdReceiveEvents();
            const qsizetype whole = readAll(sentPath).size();
            QTRY_VERIFY_WITH_TIMEOUT(link->dump().size() + port->bytesWaiting() >= whole, 10000);
            link->releaseReceiveEvents();
            lineBack = clock.elapsed();
        }
        QTRY_VERIFY_WITH_TIMEOUT(firstFrame >= 0, 60000);
        const qint64 toFrame = firstFrame - lineBack;
        QTRY_VERIFY_WITH_TIMEOUT(link->mode() == LoggerLink::Mode::Live && !windows->dataWindow()->isVisible(), 5000);
        closer.stop();

        const QByteArray sent = readAll(sentPath);
        const QDir folder(windows->archiveFolder());
        const QStringList files = folder.entryList({QStringLiteral("descarga*")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QByteArray onDisk = readAll(folder.filePath(files.first()));
        qInfo("%s: %lld of %lld bytes kept in %s; first live frame %lld ms after the line was back; told: %s",
              qPrintable(way), qint64(onDisk.size()), qint64(sent.size()), qPrintable(files.first()), toFrame,
              qPrintable(errors.join(QStringLiteral(" | "))));
        QVERIFY2(toFrame >= 0 && toFrame < 2 * period, qPrintable(QString::number(toFrame)));
        QCOMPARE(files.first().startsWith(QLatin1String("descarga-parcial-")), kept != QLatin1String("entera"));
        if (kept == QLatin1String("parte")) {
            QVERIFY(sent.startsWith(onDisk));
            QVERIFY(onDisk.size() > 1000 && onDisk.size() < sent.size());
        } else if (kept == QLatin1String("entera")) {
            QCOMPARE(onDisk, sent);
        } else {
            // Every byte the logger sent, one of them turned into "A".
            QCOMPARE(onDisk.size(), sent.size());
            int differ = 0;
            for (qsizetype i = 0; i < sent.size(); ++i)
                differ += onDisk.at(i) != sent.at(i);
            QCOMPARE(differ, 1);
        }
        if (message.isEmpty()) {
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        } else {
            QVERIFY2(std::any_of(errors.cbegin(), errors.cend(), [&](const QString &e) { return e.startsWith(message); }),
                     qPrintable(errors.join(QLatin1Char('\n'))));
        }
    }

    // Frames back to back at the wire's full rate for 10 s (185 frames):
    // every one decodes, and none is taken for damaged.
    void framesBackToBackAllDecode()
    {
        startSimulator({"--interval", "10"}, true);
        QSignalSpy frames(link, &LoggerLink::frameDecoded);
        QSignalSpy drops(link, &LoggerLink::frameDropped);
        qint64 received = 0;
        QObject listening;
        connect(link, &LoggerLink::receiveEvent, &listening, [&] { received += port->bytesWaiting(); });
        connectAndWaitForFrame();
        QTRY_VERIFY_WITH_TIMEOUT(received >= 185 * kLiveFrameLength, 20000);
        QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
        const int decoded = framesShown(frames);
        qInfo("%d frames decoded of %lld bytes (%lld frames' worth), %lld dropped", decoded, received,
              received / kLiveFrameLength, qint64(drops.size()));
        // All but the one the connect came in the middle of.
        QVERIFY2(decoded >= received / kLiveFrameLength - 1 && decoded > 170, qPrintable(QString::number(decoded)));
        QCOMPARE(drops.size(), 0);
        QCOMPARE(decoded, int(frames.size()));
    }

    void hangUpMidFrameGivesOneError()
    {
        startSimulator({QStringLiteral("--hangup-after"), QStringLiteral("250")});
        QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 10000);
        QVERIFY(disconnectedShown());
        QCOMPARE(runningTimers(link), QStringList());
        QCoreApplication::processEvents();
        QCOMPARE(errors.size(), 1);
    }

    void hangUpMidDownloadKeepsWhatCame()
    {
        startSimulator({QStringLiteral("--samples"), QStringLiteral("2000"), QStringLiteral("--hangup-after"),
                        QStringLiteral("60000")});
        connectAndWaitForFrame();
        QString received;
        connect(link, &LoggerLink::downloadEndedEarly, this,
                [&](const Download &partial) { received = partial.dump; });
        QTest::mouseClick(part<ColourButton>(main, "downloadButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 30000);
        QVERIFY(disconnectedShown());
        QVERIFY(!windows->dataWindow()->isVisible());

        // The partial file holds exactly what came, and the message says where.
        const QStringList files = QDir(windows->archiveFolder()).entryList({QStringLiteral("descarga*")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(QLatin1String("descarga-parcial-")));
        const QString path = QDir(windows->archiveFolder()).filePath(files.first());
        QVERIFY2(errors.first().contains(QDir::toNativeSeparators(path)), qPrintable(errors.first()));
        QFile partial(path);
        QVERIFY(partial.open(QIODevice::ReadOnly));
        const QByteArray kept = partial.readAll();
        QCOMPARE(kept, received.toLatin1());
        // Less than was sent: live frames went before the request.
        QVERIFY2(kept.size() > 30000 && kept.size() < 60000, QByteArray::number(kept.size()));

        // Opened, it shows every whole record, each the simulator's reading for its time.
        // A record is whole with its 96 digits, its line end or not (the hang-up
        // can fall between them).
        int wholeRecords = 0;
        for (const QByteArray &line : kept.split('\n').mid(1)) {
            const QByteArray digits = line.left(96);
            wholeRecords += digits.size() == 96
                && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        }
        int rows = -1;
        QStringList firstRow, lastRow;
        QTimer::singleShot(0, this, [&] {
            DataWindow *data = windows->dataWindow();
            rows = data->recording().rowCount;
            for (int c = 1; c <= 18; ++c) {
                firstRow << part<StringGrid>(data, "grid")->cell(c, 1);
                lastRow << part<StringGrid>(data, "grid")->cell(c, rows);
            }
            data->close();
        });
        windows->openFile(path);
        QCOMPARE(rows, wholeRecords);
        const QString header = QString::fromLatin1(kept).section(QLatin1Char('\r'), 0, 0);
        const QDateTime start(QDate(2000 + header.mid(1, 2).toInt(), header.mid(4, 2).toInt(), header.mid(7, 2).toInt()),
                              QTime(header.mid(16, 2).toInt(), header.mid(13, 2).toInt(), header.mid(10, 2).toInt()));
        for (const auto &[row, r] : {std::pair{firstRow, 1}, std::pair{lastRow, rows}}) {
            const QDateTime t = start.addSecs(15 * 60 * r);
            QCOMPARE(row.at(0), t.toString(QStringLiteral("dd/MM/yyyy")));
            QCOMPARE(row.at(1), t.toString(QStringLiteral("HH:mm:ss")));
            for (int k = 1; k <= 16; ++k)
                QCOMPARE(row.at(k + 1), QString::number(LoggerModel::reading(k, t)));
        }
        QCOMPARE(errors.size(), 1);
    }

    // A logger that never stops sending: the download ends as partial at the
    // ceiling, says why, and the memory stays bounded.
    void endlessDumpStopsAtTheCeiling()
    {
        startSimulator({QStringLiteral("--endless")});
        connectAndWaitForFrame();
        const qint64 before = statusKb("VmRSS");
        resetPeakMemory();
        QTest::mouseClick(part<ColourButton>(main, "downloadButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 60000);
        const qint64 peak = statusKb("VmHWM");
        qInfo("peak %lld kB above %lld kB", peak - before, before);
        QCOMPARE(link->mode(), LoggerLink::Mode::Live);
        QVERIFY2(errors.first().startsWith(QStringLiteral("El registrador envió más de 1 MB sin la marca de fin")),
                 qPrintable(errors.first()));
        const QStringList files = QDir(windows->archiveFolder()).entryList({QStringLiteral("descarga*")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(QLatin1String("descarga-parcial-")));
        const QString path = QDir(windows->archiveFolder()).filePath(files.first());
        QCOMPARE(QFileInfo(path).size(), kDownloadLimit);
        QVERIFY2(errors.first().contains(QDir::toNativeSeparators(path)), qPrintable(errors.first()));
        QVERIFY2(peak - before < (kDownloadLimit + 100 * 1024 * 1024) / 1024,
                 qPrintable(QStringLiteral("%1 kB above %2 kB").arg(peak - before).arg(before)));
        // What the program wrote, it opens.
        QTimer::singleShot(0, this, [this] { windows->dataWindow()->close(); });
        windows->openFile(path);
        QCOMPARE(errors.size(), 1);
        QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
    }

    void missingEndMarkerKeepsTheTransferOpenUntilTheSwitch()
    {
        startSimulator({QStringLiteral("--no-end-marker")});
        connectAndWaitForFrame();
        QTest::mouseClick(part<ColourButton>(main, "downloadButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(link->dump().contains(QLatin1Char('\n')), 10000);
        // No rule's time ends it.
        allFallDue(link);
        QCOMPARE(link->mode(), LoggerLink::Mode::Download);
        QVERIFY(!windows->dataWindow()->isVisible());
        QVERIFY(!main->dataDownloaded());
        QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
        QCOMPARE(link->mode(), LoggerLink::Mode::Live);
        QCOMPARE(port->written, QByteArray("8X"));
        // What came is kept, and the user is told where.
        QTRY_COMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QLatin1String("descarga-parcial-")), qPrintable(errors.first()));
    }
};

QTEST_MAIN(TestLineFaults)
#include "tst_linefaults.moc"
