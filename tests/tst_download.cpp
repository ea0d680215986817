// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The download as the windows show it: the wait cursor and the pie, the
// button's new caption, the data window opened once the end marker's
// receive event is over with receive events held while it is open, and the
// button that only reopens the data afterwards.

#include "appfixture.h"
#include "testsupport/falldue.h"
#include "testsupport/parts.h"
#include "framebuilder.h"
#include "widgets/colourbutton.h"
#include "widgets/piegauge.h"
#include "widgets/rockerswitch.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

class TestDownload : public QObject {
    Q_OBJECT
    AppFixture app;

    void clickDownload() { runGuarded([this] { app.main->onDownloadClicked(); }); }
    // Requests a download and lets the gap and the restart pass.
    void request(bool wholeMemory = false)
    {
        part<QCheckBox>(app.main, "wholeMemoryCheck")->setChecked(wholeMemory);
        clickDownload();
        QTRY_VERIFY(!app.link->inRequestGap());
    }
    // Ends the transfer; the data window opens and `inside` runs while it is.
    void finish(std::function<void()> inside = {})
    {
        app.port->feed("A");
        QVERIFY(!app.data->isVisible()); // not from inside the receive event
        bool shown = false, closed = false;
        QTimer::singleShot(0, this, [&] {
            shown = app.data->isVisible();
            if (inside)
                inside();
            app.data->close();
            closed = true;
        });
        QTRY_VERIFY(closed);
        QVERIFY(shown);
    }

private slots:
    void init() { app.setUp(); }
    void cleanup() { app.tearDown(); }

    void requestShowsWaitAndPie_data()
    {
        QTest::addColumn<bool>("wholeMemory");
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("stored samples") << false << QByteArray("8");
        QTest::newRow("whole memory") << true << QByteArray("E");
    }
    void requestShowsWaitAndPie()
    {
        QFETCH(bool, wholeMemory);
        QFETCH(QByteArray, command);
        app.toggleConnection();
        part<PieGauge>(app.main, "downloadProgress")->hide();
        part<QCheckBox>(app.main, "wholeMemoryCheck")->setChecked(wholeMemory);
        clickDownload();
        QCOMPARE(app.port->written, command);
        QCOMPARE(app.main->cursor().shape(), Qt::WaitCursor);
        QVERIFY(!part<PieGauge>(app.main, "downloadProgress")->isHidden());
        // The windows keep painting during the gap (the logger's own, a second):
        // the click has returned, events are handled, and "X" waits for its end.
        app.link->setTimings({});
        QCoreApplication::processEvents();
        QVERIFY(app.link->inRequestGap());
        QCOMPARE(app.port->written, command);
        QVERIFY(fallDue(app.link, "requestGapTimer"));
        QTRY_COMPARE(app.port->written, command + "X");
    }

    void requestWhileDisconnectedSendsNothing()
    {
        part<PieGauge>(app.main, "downloadProgress")->hide();
        clickDownload();
        QVERIFY(app.port->log.isEmpty());
        QVERIFY(!part<PieGauge>(app.main, "downloadProgress")->isHidden());
        QVERIFY(app.main->cursor().shape() != Qt::WaitCursor);
        QVERIFY(app.errors.isEmpty());
    }

    void requestOnPortClosedUnnoticedShowsTwoErrorsNotAStorm()
    {
        app.toggleConnection();
        app.port->closeSilently(); // the switch on, the port closed
        clickDownload();
        QCOMPARE(app.errors.size(), 1);
        QVERIFY(app.errors.first().startsWith(QLatin1String("PurgeComm function failed")));
        // The restart tells it once more and stops: not one error per tick.
        QVERIFY(fallDue(app.link, "restartTimer"));
        QTRY_COMPARE(app.errors.size(), 2);
        QVERIFY(!namedTimer(app.link, "restartTimer")->isActive());
        QCoreApplication::processEvents();
        QCOMPARE(app.errors.size(), 2);
    }

    void endMarkerOpensDataWindowAndTheLineGoesOn()
    {
        app.toggleConnection();
        request();
        app.port->feed("12");
        app.port->feed("34");
        QCOMPARE(part<PieGauge>(app.main, "downloadProgress")->progress(), 2);
        finish([this] {
            // The line is read while the data window is open: a live frame shows at once.
            app.port->feed(FrameBuilder().build());
            QCOMPARE(app.link->mode(), LoggerLink::Mode::Live);
            QTRY_COMPARE(part<QLineEdit>(app.main, "loggerTimeBox")->text(), QStringLiteral("14:30:05"));
            QCOMPARE(app.current->dump(), QStringLiteral("1234A"));
        });
        QCOMPARE(app.port->written, QByteArray("8Xx"));
        QVERIFY(app.main->dataDownloaded());
        QVERIFY(part<PieGauge>(app.main, "downloadProgress")->isHidden());
        QCOMPARE(app.main->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(part<ColourButton>(app.main, "downloadButton")->captionOff(), QStringLiteral("              VER DATOS"));
        QCOMPARE(part<ColourButton>(app.main, "downloadButton")->captionOn(), QStringLiteral("                VER DATOS"));
        QCOMPARE(app.link->dump(), QStringLiteral("1234A"));
    }

    void pieCountsStepsAndWrapsAtFifty()
    {
        app.toggleConnection();
        request();
        for (int i = 0; i < 49; ++i)
            app.port->feed("1");
        QCOMPARE(part<PieGauge>(app.main, "downloadProgress")->progress(), 49);
        app.port->feed("1");
        QCOMPARE(part<PieGauge>(app.main, "downloadProgress")->progress(), 0);
    }

    void afterCompletionTheButtonOnlyReopens()
    {
        app.toggleConnection();
        request();
        finish();
        app.toggleConnection(); // disconnect
        app.port->log.clear();
        part<PieGauge>(app.main, "downloadProgress")->hide();
        bool reopened = false;
        QTimer::singleShot(0, this, [&] {
            reopened = app.data->isVisible();
            app.data->close();
        });
        clickDownload();
        QVERIFY(reopened);
        QVERIFY(app.port->log.isEmpty());
        QVERIFY(!part<PieGauge>(app.main, "downloadProgress")->isHidden());
        QCOMPARE(app.link->dump(), QStringLiteral("A"));
    }

    void switchDuringTransferEndsDownloadMode()
    {
        app.toggleConnection();
        request();
        app.port->feed("123");
        QTest::mouseClick(part<RockerSwitch>(app.main, "connectSwitch"), Qt::LeftButton); // disconnect
        QCOMPARE(app.link->mode(), LoggerLink::Mode::Live);
        QCOMPARE(app.link->dump(), QStringLiteral("123"));
        QCOMPARE(part<ColourButton>(app.main, "downloadButton")->captionOff(), QStringLiteral("       DESCARGAR DATOS"));
        QTest::mouseClick(part<RockerSwitch>(app.main, "connectSwitch"), Qt::LeftButton); // connect
        app.port->feed(FrameBuilder().build());
        QCOMPARE(part<QLineEdit>(app.main, "loggerTimeBox")->text(), QStringLiteral("14:30:05"));
    }

    void switchDuringTheGapActsAfterStart()
    {
        app.toggleConnection();
        clickDownload();
        QTest::mouseClick(part<RockerSwitch>(app.main, "connectSwitch"), Qt::LeftButton);
        // Still connected, and shown so, until "X" has gone out.
        QVERIFY(part<RockerSwitch>(app.main, "connectSwitch")->isOn());
        QTRY_VERIFY(!part<RockerSwitch>(app.main, "connectSwitch")->isOn());
        QCOMPARE(app.port->written, QByteArray("8X"));
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(';')));
    }

    void activationAbandonsTransfer()
    {
        app.toggleConnection();
        request();
        app.port->feed("12");
        part<PieGauge>(app.main, "downloadProgress")->show();
        app.main->onActivated();
        QCOMPARE(app.link->mode(), LoggerLink::Mode::Live);
        QVERIFY(part<PieGauge>(app.main, "downloadProgress")->isHidden());
        QCOMPARE(app.link->dump(), QStringLiteral("12"));
        QCOMPARE(part<ColourButton>(app.main, "downloadButton")->captionOff(), QStringLiteral("       DESCARGAR DATOS"));
    }
};

QTEST_MAIN(TestDownload)
#include "tst_download.moc"
