// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The real serial path: the simulated logger on a pseudo-terminal, QSerialPort,
// the logger link and the windows offscreen.

#include "scripteddialogs.h"
#include "testsupport/parts.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/formats.h"
#include "data/export.h"
#include "link/loggerlink.h"
#include "link/qtserialport.h"
#include "sim/loggermodel.h"
#include "simprocess.h"
#include "testsupport/processlimits.h"
#include "widgets/colourbutton.h"
#include "widgets/dialmeter.h"
#include "widgets/radiogroup.h"
#include "widgets/rockerswitch.h"
#include "widgets/valueindicator.h"
#include "widgets/channelplot.h"
#include "windows/chartwindow.h"
#include "windows/clockwindow.h"
#include "windows/datawindow.h"
#include "windows/mainwindow.h"
#include "windows/portsetupdialog.h"
#include "windows/ratewindow.h"
#include "windows/stringgrid.h"
#include "windows/windowset.h"

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <QTimer>
#include <QRegularExpression>

#include <csignal>

// The real port, with every write remembered.
class RecordingPort : public QtSerialPort {
public:
    QByteArray written;

protected:
    void writeDevice(const QByteArray &bytes) override
    {
        QtSerialPort::writeDevice(bytes);
        written += bytes;
    }
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `kept` is the download up to a step boundary: every step the trace shows,
// or (killed between the trace and the write) all but the last.
void checkHoldsTracedSteps(const QByteArray &kept, const QString &log, bool killed)
{
    QList<qint64> totals{0};
    static const QRegularExpression step(QStringLiteral("virdelo: descarga: (\\d+) bytes"));
    for (auto it = step.globalMatch(log); it.hasNext();)
        totals << totals.last() + it.next().captured(1).toLongLong();
    QVERIFY(totals.size() > 2);
    const bool atLast = kept.size() == totals.last();
    const bool atOneBefore = killed && kept.size() == totals.at(totals.size() - 2);
    QVERIFY2(atLast || atOneBefore, qPrintable(QStringLiteral("%1 bytes kept, %2 traced").arg(kept.size()).arg(totals.last())));
}

// Each whole record of a kept partial is the simulated logger's reading for its time.
void checkRecordsAreTheLoggers(const QByteArray &kept)
{
    const QList<QByteArray> lines = kept.split('\n');
    QVERIFY(lines.size() > 900);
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

class TestEndToEnd : public QObject {
    Q_OBJECT
    SimProcess sim;
    QString device;
    QStringList errors;
    RecordingPort *port = nullptr;
    std::unique_ptr<LoggerLink> link;
    std::unique_ptr<WindowSet> windows;
    MainWindow *main = nullptr;
    std::unique_ptr<QTemporaryDir> archive; // downloads kept during this case

    bool connectedShown() const
    {
        return part<RockerSwitch>(main, "connectSwitch")->isOn() && part<RockerSwitch>(main, "connectSwitch")->caption() == QLatin1String("DESCONECTAR")
               && part<ColourButton>(main, "channelsOnlineIndicator")->isOn() && part<ColourButton>(main, "loggerClockIndicator")->isOn();
    }
    bool disconnectedShown() const
    {
        return !part<RockerSwitch>(main, "connectSwitch")->isOn() && part<RockerSwitch>(main, "connectSwitch")->caption() == QLatin1String("CONECTAR")
               && !part<ColourButton>(main, "channelsOnlineIndicator")->isOn() && !part<ColourButton>(main, "loggerClockIndicator")->isOn();
    }

    // (Re)starts the simulator with these options added and preselects its port.
    void startSimulator(const QStringList &extra)
    {
        sim.stop();
        device = sim.start(QStringList{QStringLiteral("--fast"), QStringLiteral("--interval"), QStringLiteral("150"),
                                       QStringLiteral("--samples"), QStringLiteral("120")}
                           + extra);
        QVERIFY2(!device.isEmpty(), "the simulator did not start");
        PortSettings s = link->portSettings();
        s.portName = device;
        link->setPortSettings(s);
    }

    // Whole frames decoded so far.
    static int framesShown(const QSignalSpy &frames)
    {
        int n = 0;
        for (const auto &args : frames)
            n += args.at(0).value<LiveFrame>().complete() ? 1 : 0;
        return n;
    }

    void connectAndWaitForFrame()
    {
        QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
        QVERIFY(connectedShown());
        QTRY_VERIFY_WITH_TIMEOUT(!part<QLineEdit>(main, "loggerTimeBox")->text().isEmpty(), 10000);
    }

private slots:
    void init()
    {
        applyApplicationFormats();
        errors.clear();
        setErrorSink([this](const QString &m) { errors << m; });
        port = new RecordingPort;
        link = std::make_unique<LoggerLink>(port);
        windows = std::make_unique<WindowSet>(*link);
        archive = std::make_unique<QTemporaryDir>();
        windows->setArchiveFolder(archive->filePath(QStringLiteral("descargas")));
        main = windows->mainWindow();
        startSimulator({});
    }
    void cleanup()
    {
        windows.reset();
        link.reset();
        sim.stop();
        setErrorSink(nullptr);
    }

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

        QSignalSpy timeShown(link.get(), &LoggerLink::frameDecoded);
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
        QCOMPARE(errors, QStringList{QStringLiteral(
                             "Unable to open com port (error code: 2): No such file or directory")});
        QVERIFY(disconnectedShown());
        QVERIFY(!link->port().isOpen());
        QCOMPARE(part<QLineEdit>(main, "memoryUsedBox")->text(), memory);
        QCOMPARE(main->channelReadout(1)->value(), 50.0);
    }

    void killedSimulatorGivesOneErrorAndDisconnects()
    {
        connectAndWaitForFrame();
        sim.kill();
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 5000);
        QVERIFY(disconnectedShown());
        QVERIFY(!link->port().isOpen());
        // No storm of errors afterwards, and the window stays responsive.
        QTest::qWait(500);
        QCOMPARE(errors.size(), 1);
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
    // every frame the logger sent meanwhile (five seconds of frames at 150 ms
    // stand for the minutes a user takes).
    void dataWindowOpenKeepsRecordingLiveFrames()
    {
        startSimulator({});
        QSignalSpy frames(link.get(), &LoggerLink::frameDecoded);
        connectAndWaitForFrame();
        int whileOpen = -1;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!windows->dataWindow()->isVisible() || whileOpen >= 0)
                return;
            whileOpen = 0;
            const int before = framesShown(frames);
            QElapsedTimer open;
            open.start();
            while (open.elapsed() < 5000)
                QTest::qWait(50);
            whileOpen = framesShown(frames) - before;
            windows->dataWindow()->close();
        });
        poll.start();
        QTest::mouseClick(part<ColourButton>(main, "downloadButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(whileOpen > 0 && !windows->dataWindow()->isVisible(), 30000);
        poll.stop();
        QVERIFY2(whileOpen >= 20, qPrintable(QString::number(whileOpen)));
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
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!windows->dataWindow()->isVisible())
                return;
            poll.stop();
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
        poll.start();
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
            LoggerLink freshLink(new QtSerialPort);
            WindowSet fresh(freshLink);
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
        QSignalSpy timeShown(link.get(), &LoggerLink::frameDecoded);
        QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(framesShown(timeShown) >= 3, 15000);
        QCOMPARE(part<QLineEdit>(main, "memoryUsedBox")->text(), QStringLiteral("120"));
        QVERIFY(errors.isEmpty());
    }

    void hangUpMidFrameGivesOneError()
    {
        startSimulator({QStringLiteral("--hangup-after"), QStringLiteral("250")});
        QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 10000);
        QVERIFY(disconnectedShown());
        QTest::qWait(300);
        QCOMPARE(errors.size(), 1);
    }

    void hangUpMidDownloadKeepsWhatCame()
    {
        startSimulator({QStringLiteral("--samples"), QStringLiteral("2000"), QStringLiteral("--hangup-after"),
                        QStringLiteral("60000")});
        connectAndWaitForFrame();
        QString received;
        connect(link.get(), &LoggerLink::downloadInterrupted, this,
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

    // Halfway through a 2000-record download at ten times the wire's pace
    // (the receive steps are the same, only sooner), the program
    // is killed, asked to end, or closed by its close box: what came is on
    // disk, exactly, and the user is told (a killed program at its next start).
    void waysOutHalfwayKeepWhatCame()
    {
        const QString program = qEnvironmentVariable("VIRDELO");
        if (program.isEmpty())
            QSKIP("VIRDELO names no program");
        const QStringList paced{QStringLiteral("--samples"), QStringLiteral("2000"), QStringLiteral("--baud"),
                                QStringLiteral("192000")};
        constexpr qint64 kHalfway = 98'000;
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

        QTRY_VERIFY_WITH_TIMEOUT(killed.inProgressSize() >= kHalfway, 150000);
        ::kill(pid_t(killed.app.processId()), SIGKILL);
        QVERIFY(killed.app.waitForFinished(5000));
        QTRY_VERIFY_WITH_TIMEOUT(terminated.inProgressSize() >= kHalfway, 30000);
        terminated.app.terminate();
        QVERIFY(terminated.app.waitForFinished(10000));
        QCOMPARE(terminated.app.exitStatus(), QProcess::NormalExit);
        QTRY_VERIFY_WITH_TIMEOUT(link->dump().size() >= kHalfway, 30000);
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

    // The keyboard alone: Tab to the connect switch, Space connects, Ctrl+D
    // downloads, Escape closes the data window.
    void keyboardAloneConnectsAndDownloads()
    {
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
        bool escaped = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!data->isVisible())
                return;
            QTest::keyClick(data, Qt::Key_Escape);
            escaped = !data->isVisible();
        });
        poll.start(20);
        QTest::keyClick(main, Qt::Key_D, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(escaped, 20000);
        QCOMPARE(QDir(windows->archiveFolder()).entryList({QStringLiteral("descarga*")}, QDir::Files).size(), 1);
        QVERIFY(errors.isEmpty());
        main->hide();
    }

    // Two downloads in one run, the second by Ctrl+D: both in the archive,
    // the data window showing the second.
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
        QTest::qWait(800);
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

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
