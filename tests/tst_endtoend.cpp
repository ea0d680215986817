// The real serial path: the simulated logger on a pseudo-terminal, QSerialPort,
// the logger link and the windows offscreen.

#include "core/errors.h"
#include "core/formats.h"
#include "data/export.h"
#include "link/loggerlink.h"
#include "link/qtserialport.h"
#include "sim/loggermodel.h"
#include "simprocess.h"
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
#include <QFile>
#include <QTemporaryDir>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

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
        return main->connectSwitch->isOn() && main->connectSwitch->caption() == QLatin1String("DESCONECTAR")
               && main->channelsOnlineIndicator->isOn() && main->loggerClockIndicator->isOn();
    }
    bool disconnectedShown() const
    {
        return !main->connectSwitch->isOn() && main->connectSwitch->caption() == QLatin1String("CONECTAR")
               && !main->channelsOnlineIndicator->isOn() && !main->loggerClockIndicator->isOn();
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
        QTest::mouseClick(main->connectSwitch, Qt::LeftButton);
        QVERIFY(connectedShown());
        QTRY_VERIFY_WITH_TIMEOUT(!main->loggerTimeBox->text().isEmpty(), 10000);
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
            d->port->setCurrentText(device);
            d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        poll.start();
        PortSettings preset = link->portSettings();
        preset.portName = PortSettings::defaultPortName();
        link->setPortSettings(preset);
        main->show();
        QTRY_COMPARE(link->portSettings().portName, device);

        QSignalSpy timeShown(link.get(), &LoggerLink::frameDecoded);
        QTest::mouseClick(main->connectSwitch, Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        QVERIFY(connectedShown());
        QVERIFY(link->port().rts());

        QTRY_VERIFY_WITH_TIMEOUT(framesShown(timeShown) >= 2, 10000);

        // What the controls show is what the logger model says for that moment.
        const QDate date = QDate::fromString(main->loggerDateBox->text(), QStringLiteral("dd/MM/yyyy"));
        const QTime time = QTime::fromString(main->loggerTimeBox->text(), QStringLiteral("HH:mm:ss"));
        QVERIFY(date.isValid() && time.isValid());
        QVERIFY(qAbs(QDateTime(date, time).secsTo(QDateTime::currentDateTime())) < 5);
        QCOMPARE(main->memoryUsedBox->text(), QStringLiteral("120"));
        QCOMPARE(main->batteryMeter->value(), 76.5);
        QCOMPARE(main->batteryMeter->caption(), QStringLiteral("Nivel de Batería"));
        QCOMPARE(main->loggerRateGroup->itemIndex(), 0);
        const int shownReading = int(main->channelReadout(5)->value());
        QVERIFY(shownReading != 50);
        QVERIFY(shownReading >= 0 && shownReading <= 4095);

        QTest::mouseClick(main->connectSwitch, Qt::LeftButton);
        QVERIFY(!link->port().isOpen());
        QVERIFY(!link->port().rts());
        QVERIFY(disconnectedShown());
        QCOMPARE(main->loggerTimeBox->text(), QString());
        QCOMPARE(main->loggerDateBox->text(), QString());
        QVERIFY(errors.isEmpty());
        main->hide();
    }

    void missingPortGivesFailedOpenError()
    {
        PortSettings s = link->portSettings();
        s.portName = QStringLiteral("/dev/quirante-no-such-port");
        link->setPortSettings(s);
        const QString memory = main->memoryUsedBox->text();
        QTest::mouseClick(main->connectSwitch, Qt::LeftButton);
        QCOMPARE(errors, QStringList{QStringLiteral(
                             "Unable to open com port (error code: 2): No such file or directory")});
        QVERIFY(disconnectedShown());
        QVERIFY(!link->port().isOpen());
        QCOMPARE(main->memoryUsedBox->text(), memory);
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
        QVERIFY(main->loggerDateBox->text() != today);
        QCOMPARE(main->memoryUsedBox->text(), QStringLiteral("120"));

        main->clockSettingButton->click();
        QTest::mouseClick(windows->clockWindow()->setClockButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(main->memoryUsedBox->text(), QStringLiteral("0"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(main->loggerDateBox->text(), today, 10000);
        const QTime shown = QTime::fromString(main->loggerTimeBox->text(), QStringLiteral("HH:mm:ss"));
        QVERIFY(qAbs(shown.secsTo(QTime::currentTime())) <= 3);

        QCOMPARE(main->loggerRateGroup->itemIndex(), 0);
        QTimer::singleShot(0, this, [this] {
            QTest::mouseClick(windows->rateWindow()->rateGroup->item(2), Qt::LeftButton);
            QTest::mouseClick(windows->rateWindow()->okButton, Qt::LeftButton);
        });
        main->rateChangeButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(main->loggerRateGroup->itemIndex(), 2, 10000);
        QVERIFY(errors.isEmpty());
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
        main->wholeMemoryCheck->setChecked(forced);

        QTemporaryDir dir;
        const QString exportPath = dir.filePath(QStringLiteral("descarga.txt"));
        windows->dataWindow()->askSaveFileName = [exportPath] { return exportPath; };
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
            archivedWhenShown = QDir(windows->archiveFolder()).entryList(QDir::Files);
            rowsShown = windows->dataWindow()->grid->rowCountShown();
            for (int r = 1; r < rowsShown; ++r) {
                QStringList row;
                for (int c = 1; c <= 18; ++c)
                    row << windows->dataWindow()->grid->cell(c, r);
                grid << row.join(QLatin1Char(' '));
            }
            windows->dataWindow()->onSaveClicked();
            QTimer::singleShot(0, this, [&] {
                ChartWindow *chart = windows->chartWindow();
                chartedFirst = chart->chart->linePoints(0);
                chartedLast = chart->chart->linePoints(15);
                chart->close();
            });
            windows->dataWindow()->chartButton->click();
            windows->dataWindow()->close();
        });
        poll.start();
        port->written.clear();
        QTest::mouseClick(main->downloadButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown >= 0, 30000);
        QCOMPARE(port->written, command + "Xx");
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QCOMPARE(rowsShown, 2001);
        QCOMPARE(chartedFirst.size(), 2000);
        QVERIFY(main->dataDownloaded());

        // Every row's time is the simulator's sample time, and its readings
        // what the logger model stored for that moment.
        const QString header = link->downloadBuffer().section(QLatin1Char('\r'), 0, 0);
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
        QCOMPARE(archivedFile.readAll(), link->downloadBuffer().toLatin1());
        {
            LoggerLink freshLink(new QtSerialPort);
            WindowSet fresh(freshLink);
            const QString reexportPath = dir.filePath(QStringLiteral("de-nuevo.txt"));
            fresh.dataWindow()->askSaveFileName = [reexportPath] { return reexportPath; };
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
        main->loggerTimeBox->clear();
        QTRY_VERIFY_WITH_TIMEOUT(!main->loggerTimeBox->text().isEmpty(), 10000);
        bool reopened = false;
        QTimer::singleShot(0, this, [&] {
            reopened = windows->dataWindow()->isVisible();
            windows->dataWindow()->close();
        });
        QTest::mouseClick(main->downloadButton, Qt::LeftButton);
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
        QTest::mouseClick(main->connectSwitch, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(framesShown(timeShown) >= 3, 15000);
        QCOMPARE(main->memoryUsedBox->text(), QStringLiteral("120"));
        QVERIFY(errors.isEmpty());
    }

    void hangUpMidFrameGivesOneError()
    {
        startSimulator({QStringLiteral("--hangup-after"), QStringLiteral("250")});
        QTest::mouseClick(main->connectSwitch, Qt::LeftButton);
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
                [&](const Download &partial) { received = partial.text; });
        QTest::mouseClick(main->downloadButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 30000);
        QVERIFY(disconnectedShown());
        QVERIFY(!windows->dataWindow()->isVisible());

        // The partial file holds exactly what came, and the message says where.
        const QStringList files = QDir(windows->archiveFolder()).entryList(QDir::Files);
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
        const int wholeRecords = int(kept.count('\n')) - 1; // after the header's line end
        int rows = -1;
        QStringList firstRow, lastRow;
        QTimer::singleShot(0, this, [&] {
            DataWindow *data = windows->dataWindow();
            rows = data->dumpLineCount() - 3;
            for (int c = 1; c <= 18; ++c) {
                firstRow << data->grid->cell(c, 1);
                lastRow << data->grid->cell(c, rows);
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

    void missingEndMarkerKeepsTheTransferOpenUntilTheSwitch()
    {
        startSimulator({QStringLiteral("--no-end-marker")});
        connectAndWaitForFrame();
        QTest::mouseClick(main->downloadButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(link->downloadBuffer().contains(QLatin1Char('\n')), 10000);
        QTest::qWait(800);
        QCOMPARE(link->mode(), LoggerLink::Mode::Download);
        QVERIFY(!windows->dataWindow()->isVisible());
        QVERIFY(!main->dataDownloaded());
        QTest::mouseClick(main->connectSwitch, Qt::LeftButton);
        QCOMPARE(link->mode(), LoggerLink::Mode::Live);
        QCOMPARE(port->written, QByteArray("8X"));
        // What came is kept, and the user is told where.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QLatin1String("descarga-parcial-")), qPrintable(errors.first()));
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
