// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The real serial path: the simulated logger on a pseudo-terminal, QSerialPort,
// the logger link and the windows offscreen.

#include "downloadtrace.h"
#include "simtest.h"
#include "testsupport/quicktimings.h"
#include "data/thermocouple.h"
#include "data/xlsxexport.h"
#include "windows/chartwindow.h"

#include <QAction>
#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <cstring>

// Each whole record of a kept partial is the simulated logger's reading for its time.
void checkRecordsAreTheLoggers(const QByteArray &kept)
{
    const QList<QByteArray> lines = kept.split('\n');
    QVERIFY(lines.size() > 600); // a third of the records, and more
    const QByteArray header = lines.first(); // " YY/MM/DD ss:mm:hh  R"
    const QDateTime start(QDate(2000 + header.mid(1, 2).toInt(), header.mid(4, 2).toInt(), header.mid(7, 2).toInt()),
                          QTime(header.mid(16, 2).toInt(), header.mid(13, 2).toInt(), header.mid(10, 2).toInt()));
    for (int r : {1, int(lines.size()) - 2}) {
        const QByteArray record = lines.at(r).trimmed();
        const QDateTime t = start.addSecs(15 * 60 * r);
        for (int k = 1; k <= 16; ++k) {
            const QByteArray group = record.mid(6 * (k - 1), 6);
            QCOMPARE(group.left(3).toInt() * 256 + group.mid(3).toInt(), LoggerModel::reading(k, t));
        }
    }
}

class TestEndToEnd : public SimTest {
    Q_OBJECT

private slots:
    void init()
    {
        setUpSim();
        link->setTimings(quickTimings());
    }
    void cleanup() { tearDownSim(); }

    void connectShowsFramesThenDisconnectRestores()
    {
        // The port setup dialog opens with the window; choose the simulator there.
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [this, &poll] {
            auto *d = qobject_cast<PortSetupDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            poll.stop();
            part<QComboBox>(d, "port")->setCurrentText(device);
            d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        poll.start();
        PortSettings preset = link->portSettings();
        preset.portName = PortSettings::defaultPortName();
        link->setPortSettings(preset);
        main->show();
        QTRY_COMPARE(link->portSettings().portName, device);

        QSignalSpy timeShown(link, &LoggerLink::frameDecoded);
        QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        QVERIFY(connectedShown());
        QVERIFY(link->port().rts());

        QTRY_VERIFY_WITH_TIMEOUT(framesShown(timeShown) >= 2, 10000);

        // What the controls show is what the logger model says for that moment.
        const QDate date = QDate::fromString(part<QLineEdit>(main, "loggerDateBox")->text(), QStringLiteral("dd/MM/yyyy"));
        const QTime time = QTime::fromString(part<QLineEdit>(main, "loggerTimeBox")->text(), QStringLiteral("HH:mm:ss"));
        QVERIFY(date.isValid() && time.isValid());
        QVERIFY(qAbs(QDateTime(date, time).secsTo(QDateTime::currentDateTime())) < 5);
        QCOMPARE(part<QLineEdit>(main, "memoryUsedBox")->text(), QStringLiteral("120"));
        QCOMPARE(part<DialMeter>(main, "batteryMeter")->value(), 76.5);
        QCOMPARE(part<DialMeter>(main, "batteryMeter")->caption(), QStringLiteral("Nivel de Batería"));
        QCOMPARE(part<RadioGroup>(main, "loggerRateGroup")->itemIndex(), 0);
        const int shownReading = int(main->channelReadout(5)->value());
        QVERIFY(shownReading != 50);
        QVERIFY(shownReading >= 0 && shownReading <= 4095);

        QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
        QVERIFY(!link->port().isOpen());
        QVERIFY(!link->port().rts());
        QVERIFY(disconnectedShown());
        QCOMPARE(part<QLineEdit>(main, "loggerTimeBox")->text(), QString());
        QCOMPARE(part<QLineEdit>(main, "loggerDateBox")->text(), QString());
        QVERIFY(errors.isEmpty());
        main->hide();
    }

    void missingPortGivesFailedOpenError()
    {
        PortSettings s = link->portSettings();
        s.portName = QStringLiteral("/dev/quirante-no-such-port");
        link->setPortSettings(s);
        const QString memory = part<QLineEdit>(main, "memoryUsedBox")->text();
        QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
        // The system's own reason, in the user's language.
        QCOMPARE(errors, QStringList{QStringLiteral("Unable to open com port (error code: 2): ")
                                     + QString::fromLocal8Bit(std::strerror(ENOENT))});
        QVERIFY(disconnectedShown());
        QVERIFY(!link->port().isOpen());
        QCOMPARE(part<QLineEdit>(main, "memoryUsedBox")->text(), memory);
        QCOMPARE(main->channelReadout(1)->value(), 50.0);
    }

    void clockSettingAndRateChangeReachTheLogger()
    {
        // A logger whose clock is more than a year off, with samples stored.
        startSimulator({QStringLiteral("--clock-offset"), QStringLiteral("-40000000")});
        connectAndWaitForFrame();
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        QVERIFY(part<QLineEdit>(main, "loggerDateBox")->text() != today);
        QCOMPARE(part<QLineEdit>(main, "memoryUsedBox")->text(), QStringLiteral("120"));

        part<ColourButton>(main, "clockSettingButton")->click();
        QTest::mouseClick(part<QPushButton>(windows->clockWindow(), "setClockButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(part<QLineEdit>(main, "memoryUsedBox")->text(), QStringLiteral("0"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(part<QLineEdit>(main, "loggerDateBox")->text(), today, 10000);
        const QTime shown = QTime::fromString(part<QLineEdit>(main, "loggerTimeBox")->text(), QStringLiteral("HH:mm:ss"));
        QVERIFY(qAbs(shown.secsTo(QTime::currentTime())) <= 3);

        QCOMPARE(part<RadioGroup>(main, "loggerRateGroup")->itemIndex(), 0);
        QTimer::singleShot(0, this, [this] {
            QTest::mouseClick(part<RadioGroup>(windows->rateWindow(), "rateGroup")->item(2), Qt::LeftButton);
            QTest::mouseClick(part<QPushButton>(windows->rateWindow(), "okButton"), Qt::LeftButton);
        });
        part<ColourButton>(main, "rateChangeButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(part<RadioGroup>(main, "loggerRateGroup")->itemIndex(), 2, 10000);
        QVERIFY(errors.isEmpty());
    }

    // A user reads the grid after a download, with the data window open:
    // the line is read all the while, and the live log has a row for
    // every frame the logger sent meanwhile (1.2 seconds of frames at 150 ms
    // stand for the minutes a user takes).
    void dataWindowOpenKeepsRecordingLiveFrames()
    {
        startSimulator({});
        QSignalSpy frames(link, &LoggerLink::frameDecoded);
        connectAndWaitForFrame();
        int whileOpen = -1;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!windows->dataWindow()->isVisible() || whileOpen >= 0)
                return;
            whileOpen = 0;
            const int before = framesShown(frames);
            // Five frames while it stays open (0.75 s at the simulator's pace).
            (void)QTest::qWaitFor([&] { return framesShown(frames) - before >= 5; }, 10000);
            whileOpen = framesShown(frames) - before;
            windows->dataWindow()->close();
        });
        poll.start();
        QTest::mouseClick(part<ColourButton>(main, "downloadButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(whileOpen > 0 && !windows->dataWindow()->isVisible(), 30000);
        poll.stop();
        QVERIFY2(whileOpen >= 5, qPrintable(QString::number(whileOpen)));
        const QString path = windows->session().liveLogPath();
        QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
        QVERIFY(disconnectedShown());
        QFile recording(path);
        QVERIFY2(recording.open(QIODevice::ReadOnly), qPrintable(path));
        const int rows = int(recording.readAll().count('\n')) - 1; // less the heading
        QCOMPARE(rows, framesShown(frames));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    }

    void downloadOfAFullMemory_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("stored samples") << false << QByteArray("8");
        QTest::newRow("all positions") << true << QByteArray("E");
    }
    void downloadOfAFullMemory()
    {
        QFETCH(bool, forced);
        QFETCH(QByteArray, command);
        startSimulator({QStringLiteral("--samples"), QStringLiteral("2000")});
        connectAndWaitForFrame();
        part<QCheckBox>(main, "wholeMemoryCheck")->setChecked(forced);

        QTemporaryDir dir;
        const QString exportPath = dir.filePath(QStringLiteral("descarga.txt"));
        auto dialogs = std::make_shared<ScriptedDialogs>();
        dialogs->answerFile(exportPath);
        windows->setDialogs(dialogs);
        int rowsShown = -1;
        QStringList grid; // "date time r1 ... r16" per data row
        QList<double> chartedFirst, chartedLast; // channels 1 and 16 on the chart
        QStringList archivedWhenShown;
        QTimer poll;
        whenDataWindowShows(poll, [&] {
            archivedWhenShown = QDir(windows->archiveFolder()).entryList({QStringLiteral("descarga*")}, QDir::Files);
            rowsShown = part<StringGrid>(windows->dataWindow(), "grid")->rowCountShown();
            for (int r = 1; r < rowsShown; ++r) {
                QStringList row;
                for (int c = 1; c <= 18; ++c)
                    row << part<StringGrid>(windows->dataWindow(), "grid")->cell(c, r);
                grid << row.join(QLatin1Char(' '));
            }
            windows->dataWindow()->onSaveClicked();
            QTimer::singleShot(0, this, [&] {
                ChartWindow *chart = windows->chartWindow();
                chartedFirst = part<ChannelPlot>(chart, "chart")->linePoints(0);
                chartedLast = part<ChannelPlot>(chart, "chart")->linePoints(15);
                chart->close();
            });
            part<QToolButton>(windows->dataWindow(), "chartButton")->click();
            windows->dataWindow()->close();
        });
        port->written.clear();
        QTest::mouseClick(part<ColourButton>(main, "downloadButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown >= 0, 30000);
        QCOMPARE(port->written, command + "Xx");
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QCOMPARE(rowsShown, 2001);
        QCOMPARE(chartedFirst.size(), 2000);
        QVERIFY(main->dataDownloaded());

        // Every row's time is the simulator's sample time, and its readings
        // what the logger model stored for that moment.
        const QString header = link->dump().section(QLatin1Char('\r'), 0, 0);
        const QDateTime start(QDate(2000 + header.mid(1, 2).toInt(), header.mid(4, 2).toInt(), header.mid(7, 2).toInt()),
                              QTime(header.mid(16, 2).toInt(), header.mid(13, 2).toInt(), header.mid(10, 2).toInt()));
        QCOMPARE(header.mid(20, 1), QStringLiteral("4"));
        QByteArray expectedExport = exportHeading() + "\r\n\r\n";
        for (int r = 1; r <= 2000; ++r) {
            const QDateTime t = start.addSecs(15 * 60 * r);
            QStringList row{t.toString(QStringLiteral("dd/MM/yyyy")), t.toString(QStringLiteral("HH:mm:ss"))};
            for (int k = 1; k <= 16; ++k)
                row << QString::number(LoggerModel::reading(k, t));
            QCOMPARE(grid.at(r - 1), row.join(QLatin1Char(' ')));
            // The chart plots rows 1 to 2000, X from 0.
            QCOMPARE(chartedFirst.at(r - 1), double(LoggerModel::reading(1, t)));
            QCOMPARE(chartedLast.at(r - 1), double(LoggerModel::reading(16, t)));
            expectedExport += row.join(QStringLiteral("  ")).toLatin1() + "  \r\n";
        }
        QFile exported(exportPath);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QCOMPARE(exported.readAll(), expectedExport);

        // The download was kept before its data window showed, byte for byte;
        // opened in a fresh start of the application it exports the same.
        QCOMPARE(archivedWhenShown.size(), 1);
        const QString archivedPath = QDir(windows->archiveFolder()).filePath(archivedWhenShown.first());
        QFile archivedFile(archivedPath);
        QVERIFY(archivedFile.open(QIODevice::ReadOnly));
        QCOMPARE(archivedFile.readAll(), link->dump().toLatin1());
        {
            LoggerSession freshSession(new SystemPort);
            WindowSet fresh(freshSession);
            const QString reexportPath = dir.filePath(QStringLiteral("de-nuevo.txt"));
            auto freshDialogs = std::make_shared<ScriptedDialogs>();
            freshDialogs->answerFile(reexportPath);
            fresh.setDialogs(freshDialogs);
            QTimer::singleShot(0, this, [&] {
                fresh.dataWindow()->onSaveClicked();
                fresh.dataWindow()->close();
            });
            fresh.openFile(archivedPath);
            QFile reexported(reexportPath);
            QVERIFY(reexported.open(QIODevice::ReadOnly));
            QCOMPARE(reexported.readAll(), expectedExport);
        }

        // Live frames again after "x"; a second click only reopens the data window.
        part<QLineEdit>(main, "loggerTimeBox")->clear();
        QTRY_VERIFY_WITH_TIMEOUT(!part<QLineEdit>(main, "loggerTimeBox")->text().isEmpty(), 10000);
        bool reopened = false;
        QTimer::singleShot(0, this, [&] {
            reopened = windows->dataWindow()->isVisible();
            windows->dataWindow()->close();
        });
        QTest::mouseClick(part<ColourButton>(main, "downloadButton"), Qt::LeftButton);
        QVERIFY(reopened);
        QCOMPARE(port->written, command + "Xx");
    }

    // A third of the way through a 2000-record download at ten times the wire's pace
    // (the receive steps are the same, only sooner), the program
    // is killed, asked to end, or closed by its close box: what came is on
    // disk, exactly, and the user is told (a killed program at its next start).
    void waysOutPartwayKeepWhatCame()
    {
        const QString program = qEnvironmentVariable("VIRDELO");
        if (program.isEmpty())
            QSKIP("VIRDELO names no program");
        const QStringList paced{QStringLiteral("--samples"), QStringLiteral("2000"), QStringLiteral("--baud"),
                                QStringLiteral("384000")};
        constexpr qint64 kPartway = 65'000;
        struct Run {
            SimProcess sim;
            QTemporaryDir home;
            QProcess app;
            QString inProgress; // the in-progress file once it shows
            QString stderrPath() const { return home.filePath(QStringLiteral("stderr.txt")); }
            QString folder() const { return home.filePath(QStringLiteral("VIRDELO/descargas")); }
            void start(const QString &program, const QStringList &args)
            {
                app.setProcessEnvironment(tracedOffscreen(home.path()));
                app.setStandardErrorFile(stderrPath(), QIODevice::Append);
                app.start(program, args);
            }
            qint64 inProgressSize()
            {
                const QStringList f = QDir(folder()).entryList({QStringLiteral("descarga-en-curso-*")}, QDir::Files);
                inProgress = f.isEmpty() ? QString() : QDir(folder()).filePath(f.first());
                return inProgress.isEmpty() ? 0 : QFileInfo(inProgress).size();
            }
            QString log() const
            {
                QFile f(stderrPath());
                return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
            }
            QStringList partials() const
            {
                return QDir(folder()).entryList({QStringLiteral("descarga-parcial-*")}, QDir::Files);
            }
        };
        Run killed, terminated;
        for (Run *run : {&killed, &terminated}) {
            const QString device = run->sim.start(paced);
            QVERIFY(!device.isEmpty());
            run->start(program, {QStringLiteral("--port"), device, QStringLiteral("--connect"), QStringLiteral("--download")});
            QVERIFY(run->app.waitForStarted(5000));
        }
        // The close box, in this process.
        SimProcess closedSim;
        const QString device = closedSim.start(paced);
        QVERIFY(!device.isEmpty());
        PortSettings settings = link->portSettings();
        settings.portName = device;
        link->setPortSettings(settings);
        connectAndWaitForFrame();
        QTest::mouseClick(part<ColourButton>(main, "downloadButton"), Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(killed.inProgressSize() >= kPartway, 150000);
        ::kill(pid_t(killed.app.processId()), SIGKILL);
        QVERIFY(killed.app.waitForFinished(5000));
        QTRY_VERIFY_WITH_TIMEOUT(terminated.inProgressSize() >= kPartway, 30000);
        terminated.app.terminate();
        QVERIFY(terminated.app.waitForFinished(10000));
        QCOMPARE(terminated.app.exitStatus(), QProcess::NormalExit);
        QTRY_VERIFY_WITH_TIMEOUT(link->dump().size() >= kPartway, 30000);
        const QByteArray received = link->dump().toLatin1();
        main->close();

        // Closed: the partial holds what the link had, and the user was told.
        const QStringList closedFiles = QDir(windows->archiveFolder()).entryList({QStringLiteral("descarga*")}, QDir::Files);
        QCOMPARE(closedFiles.size(), 1);
        QVERIFY(closedFiles.first().startsWith(QLatin1String("descarga-parcial-")));
        const QString closedPath = QDir(windows->archiveFolder()).filePath(closedFiles.first());
        QCOMPARE(readAll(closedPath), received);
        QTRY_COMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QDir::toNativeSeparators(closedPath)), qPrintable(errors.first()));

        // Ended on SIGTERM: kept as partial, said in the log, nothing left in progress.
        QCOMPARE(terminated.partials().size(), 1);
        QVERIFY(terminated.inProgressSize() == 0 && terminated.inProgress.isEmpty());
        const QString termPath = QDir(terminated.folder()).filePath(terminated.partials().first());
        QVERIFY2(terminated.log().contains(QStringLiteral("se guardaron en \"%1\"").arg(termPath)), qPrintable(termPath));
        checkHoldsTracedSteps(readAll(termPath), terminated.log(), false);

        // Killed: the in-progress file stays; the next start keeps it and says so, once.
        QVERIFY(killed.partials().isEmpty());
        const QByteArray atKill = readAll(killed.inProgress);
        checkHoldsTracedSteps(atKill, killed.log(), true);
        killed.start(program, {});
        QVERIFY(killed.app.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(killed.log().contains(QStringLiteral("Una descarga anterior quedó sin terminar")), 10000);
        killed.app.kill();
        killed.app.waitForFinished(5000);
        QCOMPARE(killed.partials().size(), 1);
        const QString recovered = QDir(killed.folder()).filePath(killed.partials().first());
        QCOMPARE(readAll(recovered), atKill);
        QVERIFY(killed.log().contains(recovered));
        for (const QString &path : {closedPath, termPath, recovered})
            checkRecordsAreTheLoggers(readAll(path));
    }

    // The keyboard alone, from the start to every window closed: Tab to the
    // connect switch, Space connects, Ctrl+D downloads; in the data window
    // Ctrl+Shift+E exports to Excel, Ctrl+I writes the test report, Ctrl+F
    // charts and Escape closes the chart, then the data window; Space
    // disconnects. (The file and report questions answer themselves: they
    // are the desktop's.)
    void keyboardAloneFromConnectToDisconnect()
    {
        QTemporaryDir dir;
        const QString workbook = dir.filePath(QStringLiteral("datos.xlsx"));
        const QString report = dir.filePath(QStringLiteral("informe.pdf"));
        auto dialogs = std::make_shared<ScriptedDialogs>();
        dialogs->file = [&](const FileQuestion &q) { return QLatin1String(q.name) == QLatin1String("excelDialog") ? workbook : report; };
        dialogs->report = [](ReportDetails &details) {
            details.operatorName = QStringLiteral("Ana");
            return true;
        };
        windows->setDialogs(dialogs);
        main->setPortConfigured(true);
        main->show();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        for (int i = 0; i < 40 && QApplication::focusWidget() != part<RockerSwitch>(main, "connectSwitch"); ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), part<RockerSwitch>(main, "connectSwitch"));
        QTest::keyClick(part<RockerSwitch>(main, "connectSwitch"), Qt::Key_Space);
        QVERIFY(connectedShown());
        QTRY_VERIFY_WITH_TIMEOUT(!part<QLineEdit>(main, "loggerTimeBox")->text().isEmpty(), 10000);
        DataWindow *data = windows->dataWindow();
        ChartWindow *chart = windows->chartWindow();
        // Each tick presses the next key into whichever window is up: the
        // data window and the chart are modal, each in a loop of its own.
        int step = 0;
        bool charted = false;
        // A timer of its own: a timer's slot is not run again while it runs.
        QTimer chartPoll;
        connect(&chartPoll, &QTimer::timeout, this, [&] {
            if (chart->isVisible() && chart->isActiveWindow()) {
                charted = true;
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : chart, Qt::Key_Escape);
            }
        });
        chartPoll.start(20);
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!data->isVisible() || step > 3)
                return;
            // As a desktop does when the window over it closes (offscreen has
            // no window manager to do it).
            if (!QApplication::activeWindow())
                data->activateWindow();
            // "GRAFICAR" clicks itself a moment after its key: the chart first.
            if (!data->isActiveWindow() || (step == 3 && !charted))
                return;
            // Each key once the one before has done its work.
            if ((step == 1 && xlsxAvailable() && !QFile::exists(workbook)) || (step == 2 && !QFile::exists(report)))
                return;
            // Where the keyboard's keys go: the control with the focus.
            QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : data;
            switch (step++) {
            case 0:
                if (xlsxAvailable())
                    QTest::keyClick(keys, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case 1:
                QTest::keyClick(keys, Qt::Key_I, Qt::ControlModifier);
                break;
            case 2:
                QTest::keyClick(keys, Qt::Key_F, Qt::ControlModifier);
                break;
            case 3:
                QTest::keyClick(data, Qt::Key_Escape);
                break;
            }
        });
        poll.start(20);
        QTest::keyClick(main, Qt::Key_D, Qt::ControlModifier);
        QTRY_VERIFY2_WITH_TIMEOUT(step >= 4 && !data->isVisible(),
                                  qPrintable(QStringLiteral("step %1, errors: %2").arg(step).arg(errors.join(QLatin1Char('\n')))),
                                  20000);
        QVERIFY(charted);
        QVERIFY(!chart->isVisible());
        QCOMPARE(QDir(windows->archiveFolder()).entryList({QStringLiteral("descarga*")}, QDir::Files).size(), 1);
        if (xlsxAvailable())
            QVERIFY(readAll(workbook).startsWith("PK")); // a zip, as every .xlsx
        QVERIFY(readAll(report).startsWith("%PDF"));
        // Space again disconnects.
        QTest::keyClick(part<RockerSwitch>(main, "connectSwitch"), Qt::Key_Space);
        QVERIFY(disconnectedShown());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        main->hide();
    }

    // Two downloads in one run, the second by Ctrl+D: both in the archive,
    // the data window showing the second.
    // A type K thermocouple on channel 1 with its reference junction on the
    // LM35 of channel 2, through a download and "Exportar CSV...": each row's
    // temperature satisfies the reference function (the junction's voltage
    // at its value plus the signal is the voltage at the temperature), and
    // the junction's column holds channel 2's value.
    void thermocoupleDownloadToCsv()
    {
        ChannelSettings channels = defaultChannelSettings();
        channels[0].name = QStringLiteral("mufla");
        channels[0].conversion.kind = ChannelConversion::Kind::Thermocouple;
        channels[0].conversion.thermocouple = ThermocoupleType::K;
        channels[0].conversion.gain = 10; // µV per count
        channels[0].conversion.coldJunctionChannel = 2;
        channels[1].conversion.kind = ChannelConversion::Kind::Lm35;
        windows->session().acceptChannelSettings(channels);
        startSimulator({QStringLiteral("--samples"), QStringLiteral("200")});
        connectAndWaitForFrame();

        QTemporaryDir dir;
        const QString csvPath = dir.filePath(QStringLiteral("mufla.csv"));
        auto dialogs = std::make_shared<ScriptedDialogs>();
        dialogs->answerFile(csvPath);
        windows->setDialogs(dialogs);
        bool exported = false;
        QTimer poll;
        whenDataWindowShows(poll, [&] {
            part<QAction>(windows->dataWindow(), "csvAction")->trigger();
            exported = true;
            windows->dataWindow()->close();
        });
        QTest::mouseClick(part<ColourButton>(main, "downloadButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(exported, 30000);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));

        const QList<QByteArray> lines = readAll(csvPath).split('\n');
        QVERIFY(lines.first().endsWith(",mufla (\xc2\xb0" "C),CANAL2 (\xc2\xb0" "C),union fria canal 1 (\xc2\xb0" "C)\r"));
        int rows = 0;
        for (const QByteArray &line : lines.mid(1)) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> f = line.chopped(1).split(',');
            QCOMPARE(f.size(), 20);
            const double reading = f.at(1).toDouble(), junction = f.at(18).toDouble(), celsius = f.at(17).toDouble();
            QCOMPARE(f.at(19), f.at(18)); // the junction's column is channel 2's value
            QCOMPARE(junction, f.at(2).toDouble() / 10);
            const double signal = reading * 10 / 1000; // mV
            const double expected = signal + thermocoupleMillivolts(ThermocoupleType::K, junction);
            QVERIFY2(std::abs(thermocoupleMillivolts(ThermocoupleType::K, celsius) - expected) < 1e-4, line.constData());
            ++rows;
        }
        QCOMPARE(rows, 200);
    }

    void secondDownloadByTheKeyboard()
    {
        main->setPortConfigured(true);
        main->show();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        connectAndWaitForFrame();
        DataWindow *data = windows->dataWindow();
        int shown = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!data->isVisible())
                return;
            ++shown;
            data->close();
        });
        poll.start(20);
        QTest::mouseClick(part<ColourButton>(main, "downloadButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(shown, 1, 20000);
        QTRY_VERIFY(part<QAction>(main, "newDownloadAction")->isEnabled());
        main->activateWindow(); // back from the data window
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key_D, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(shown, 2, 20000);
        QCOMPARE(port->written, QByteArray("8Xx8Xx"));
        QDir folder(windows->archiveFolder());
        const QStringList files = folder.entryList({QStringLiteral("descarga*")}, QDir::Files, QDir::Time);
        QCOMPARE(files.size(), 2);
        QFile newest(folder.filePath(files.first()));
        QVERIFY(newest.open(QIODevice::ReadOnly));
        QCOMPARE(windows->session().current().dump().toLatin1(), newest.readAll());
        QVERIFY(errors.isEmpty());
        main->hide();
    }};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
