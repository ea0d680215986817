// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The clock and rate windows: what their buttons ask of the link and of the
// main window, and the bytes that reach the wire.

#include "windows/livetexts.h"
#include "appfixture.h"
#include "testsupport/falldue.h"
#include "testsupport/parts.h"
#include "framebuilder.h"
#include "link/commands.h"
#include "widgets/colourbutton.h"
#include "widgets/radiogroup.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class TestSettings : public QObject {
    Q_OBJECT
    AppFixture app;

    // "PONER EN HORA" as the user presses it.
    void pressSetClock() { QTest::mouseClick(part<QPushButton>(app.clock, "setClockButton"), Qt::LeftButton); }
    // "CAMBIO DE TASA": the rate window opens modally; `inside` runs in it.
    void openRateWindow(std::function<void()> inside)
    {
        // A zero-delay timer is queued before the click because the modal window's own event loop
        // must be running when `inside` runs; the click returns only after the window closes.
        QTimer::singleShot(0, this, inside);
        part<ColourButton>(app.main, "rateChangeButton")->click();
    }

private slots:
    // Each test gets a freshly set-up fixture, so connection state, written bytes and errors never
    // carry over between tests.
    void init() { app.setUp(); }
    void cleanup() { app.tearDown(); }

    void setClockSendsTheMessageAfterTheNextEvent()
    {
        // A fixed clock makes the written bytes predictable: the expected message below is "3"
        // followed by hour 09, minute 05, second 07, day 03, month 02 and year 08.
        app.link->clock = [] { return QDateTime(QDate(2008, 2, 3), QTime(9, 5, 7)); };
        app.toggleConnection();
        app.clock->show();
        pressSetClock();
        QVERIFY(app.clock->isHidden());
        // While connected, pressing the button only marks the clock setting pending and writes
        // nothing; the message goes out once the port next receives bytes from the logger.
        QVERIFY(app.link->clockSettingPending());
        QVERIFY(app.port->written.isEmpty());
        app.port->feed("5");
        // The send happens later in the event loop, so the comparison is retried while events are
        // processed.
        QTRY_COMPARE(app.port->written, QByteArray("3090507030208"));
        QVERIFY(app.errors.isEmpty());
    }

    void setClockWhileDisconnectedOnlyMarksThePortConfigured()
    {
        // Pressing while disconnected must turn this flag on without queuing a clock message.
        app.main->setPortConfigured(false);
        pressSetClock();
        QVERIFY(!app.link->clockSettingPending());
        QVERIFY(app.main->portConfigured());
        app.toggleConnection();
        app.port->feed(FrameBuilder().build());
        QCoreApplication::processEvents();
        // The logger heard, and no clock message on its way.
        QVERIFY(!namedTimer(app.link, "clockTransferTimer")->isActive());
        QVERIFY(app.port->written.isEmpty());
    }

    void returnClosesAndTouchesNothing()
    {
        app.main->setPortConfigured(false);
        app.clock->show();
        // "REGRESAR" is first in the tab order and has the focus.
        QCOMPARE(app.clock->focusWidget(), part<QPushButton>(app.clock, "returnButton"));
        QWidget *next = part<QPushButton>(app.clock, "returnButton")->nextInFocusChain();
        // Widgets without tab focus are skipped, so the check below finds the next real tab stop
        // after "REGRESAR".
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next, part<QPushButton>(app.clock, "setClockButton"));
        QTest::mouseClick(part<QPushButton>(app.clock, "returnButton"), Qt::LeftButton);
        QVERIFY(app.clock->isHidden());
        // Closing through "REGRESAR" must leave the flag cleared by the test setup.
        QVERIFY(!app.main->portConfigured());
        QVERIFY(!app.link->clockSettingPending());
    }

    void failedClockWriteIsShownOnce()
    {
        app.toggleConnection();
        pressSetClock();
        // The write error is set before the logger is heard, so the delayed clock write is the one
        // that fails.
        app.port->setWriteError(QStringLiteral("WriteFile function failed (error code: 5)"));
        app.port->feed("1");
        QTRY_COMPARE(app.errors.size(), 1);
        // Not tried again when the logger is heard again.
        app.port->feed(FrameBuilder().build());
        // No retry timer is running after the failure, so a second frame cannot trigger another
        // attempt or another error.
        QVERIFY(!namedTimer(app.link, "clockTransferTimer")->isActive());
        QCoreApplication::processEvents();
        QCOMPARE(app.errors.size(), 1);
    }

    void rateWindowSendsOneBytePerChange_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<QByteArray>("written");
        // Items 0, 1 and 2 map to "5", "6" and "7". Choosing the same item twice sends one byte,
        // and returning to an earlier choice sends again. While disconnected, or with no choice,
        // nothing is written.
        QTest::newRow("60 MINUTOS") << true << QList<int>{2} << QByteArray("7");
        QTest::newRow("15 then 30") << true << QList<int>{0, 1} << QByteArray("56");
        QTest::newRow("15 twice") << true << QList<int>{0, 0} << QByteArray("5");
        QTest::newRow("30 then back to 15") << true << QList<int>{1, 0} << QByteArray("65");
        QTest::newRow("disconnected") << false << QList<int>{2, 1} << QByteArray();
        QTest::newRow("no choice") << true << QList<int>{} << QByteArray();
    }
    void rateWindowSendsOneBytePerChange()
    {
        QFETCH(bool, connected);
        QFETCH(QList<int>, choices);
        QFETCH(QByteArray, written);
        if (connected)
            app.toggleConnection();
        openRateWindow([this, choices] {
            for (int item : choices)
                QTest::mouseClick(part<RadioGroup>(app.rate, "rateGroup")->item(item), Qt::LeftButton);
            QTest::mouseClick(part<QPushButton>(app.rate, "okButton"), Qt::LeftButton);
        });
        QCOMPARE(app.port->written, written);
        // Each change is its own write, so the number of writes equals the number of bytes.
        QCOMPARE(app.port->writes.size(), written.size());
        QVERIFY(app.rate->isHidden());
    }

    void rateWindowOpensWithNoChoice()
    {
        app.toggleConnection();
        openRateWindow([this] {
            // Choosing item 1 sends "6" at once, even though the window is then closed without OK.
            QTest::mouseClick(part<RadioGroup>(app.rate, "rateGroup")->item(1), Qt::LeftButton);
            app.rate->close();
        });
        openRateWindow([this] {
            // A reopened window shows no selection, even though the last opening chose item 1.
            QCOMPARE(part<RadioGroup>(app.rate, "rateGroup")->itemIndex(), -1);
            app.rate->close();
        });
        QCOMPARE(app.port->written, QByteArray("6"));
    }

    void rateCommandOnPortClosedUnnoticedShowsErrorAndKeepsWindow()
    {
        app.toggleConnection();
        // The link still believes it is connected, so clicking an item attempts a write that
        // fails.
        app.port->closeSilently(); // the switch on, the port closed
        openRateWindow([this] {
            QTest::mouseClick(part<RadioGroup>(app.rate, "rateGroup")->item(0), Qt::LeftButton);
            QCOMPARE(app.errors.size(), 1);
            QVERIFY(app.errors.first().startsWith(QLatin1String("WriteFile function failed")));
            QVERIFY(app.rate->isVisible());
            // After the failed send the window stays open and keeps the clicked item selected.
            QCOMPARE(part<RadioGroup>(app.rate, "rateGroup")->itemIndex(), 0);
            app.rate->close();
        });
    }

    void commandTable()
    {
        // The rate window's items, their codes, and what goes on the wire.
        QCOMPARE(command::rate(rateCodeOfItem(0)), QByteArray("5"));
        QCOMPARE(command::rate(rateCodeOfItem(1)), QByteArray("6"));
        QCOMPARE(command::rate(rateCodeOfItem(2)), QByteArray("7"));
        // An item past the last one, and code 3 itself, produce no command bytes.
        QCOMPARE(command::rate(rateCodeOfItem(3)), QByteArray());
        QCOMPARE(command::rate(3), QByteArray());
        for (int item = 0; item < 3; ++item)
            QCOMPARE(rateItemOfCode(rateCodeOfItem(item)), item);
        // Code 3 maps back to no item.
        QCOMPARE(rateItemOfCode(3), -1);
    }
};

// A full application object is created because the tests click real widgets and show windows.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
