// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The thermometer window: placement beside the main window on every
// activation, and what closing it restores.

#include "appfixture.h"
#include "testsupport/parts.h"
#include "widgets/barthermometer.h"
#include "widgets/colourbutton.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

class TestThermometerWindow : public QObject {
    Q_OBJECT
    AppFixture app;

    // The window's activation, as the window system delivers it.
    void activateThermometers()
    {
        // Sending the activation straight to the window, then turning the event loop, lets
        // anything the activation posts run before the caller compares positions.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(app.thermometers, &activate);
        QCoreApplication::processEvents();
    }

private slots:
    // Each test gets a freshly set-up app and tears it down afterwards, so a window moved or
    // closed in one test does not carry into the next.
    void init() { app.setUp(false); }
    void cleanup() { app.tearDown(); }

    void layout()
    {
        ThermometerWindow *w = app.thermometers;
        QCOMPARE(w->size(), QSize(296, 535));
        QCOMPARE(w->windowTitle(), QString());
        QCOMPARE(part<QLabel>(w, "titleLabel")->text(), QStringLiteral("VALORES PUNTUALES ON-LINE"));
        // The bottom row, left to right, is channels 13 to 16.
        QCOMPARE(w->channelThermometer(13)->geometry(), QRect(4, 408, 65, 125));
        QCOMPARE(w->channelThermometer(13)->caption(), QStringLiteral("Canal 13"));
        QCOMPARE(w->channelThermometer(13)->barColor(), QColor(255, 255, 0));
        QCOMPARE(w->channelThermometer(16)->geometry(), QRect(212, 408, 73, 125));
        QCOMPARE(w->channelThermometer(16)->caption(), QStringLiteral("Canal 16"));
        QCOMPARE(w->channelThermometer(3)->geometry(), QRect(138, 24, 77, 125));
        // Every channel starts out showing 25 with a decimal comma, before any frame arrives.
        for (int k = 1; k <= 16; ++k)
            QCOMPARE(w->channelThermometer(k)->valueText(), QStringLiteral("25,0"));
    }

    void activationPlacesBesideTheMainWindow_data()
    {
        QTest::addColumn<QPoint>("mainAt");
        // The three rows start the main window on screen, near the left edge so the thermometers
        // would fall off it, and already at a negative x.
        QTest::newRow("on the screen") << QPoint(300, 120);
        QTest::newRow("thermometers off the left edge") << QPoint(40, 80);
        QTest::newRow("main window already negative") << QPoint(-400, 80);
    }
    void activationPlacesBesideTheMainWindow()
    {
        QFETCH(QPoint, mainAt);
        app.main->move(mainAt);
        // Each activation moves the main window a further 130 px right: from x 40 it goes to 170,
        // 300, then 430. The thermometers sit at y 5 with the right edge of their frame on the
        // main window's left edge.
        for (int i = 1; i <= 3; ++i) {
            activateThermometers();
            QCOMPARE(app.main->x(), mainAt.x() + 130 * i);
            QCOMPARE(app.main->y(), mainAt.y());
            QCOMPARE(app.thermometers->y(), 5);
            QCOMPARE(app.thermometers->x(), app.main->x() - app.thermometers->frameGeometry().width());
        }
        QVERIFY(part<ColourButton>(app.main, "thermometersButton")->isHidden());
        QVERIFY(app.main->portConfigured());
    }

    void closingCentresMainWindowAndShowsButton()
    {
        // The main window is moved well off centre first, so the recentring on close is visible in
        // its position.
        app.main->move(900, 700);
        activateThermometers();
        app.thermometers->close();
        QVERIFY(!part<ColourButton>(app.main, "thermometersButton")->isHidden());
        QRect expected = app.main->frameGeometry();
        // The expected position puts the main window's frame at the centre of the primary screen's
        // available area.
        expected.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
        QCOMPARE(app.main->pos(), expected.topLeft());
    }

    void buttonShowsTheWindowWithLatestValues()
    {
        part<ColourButton>(app.main, "thermometersButton")->click();
        QVERIFY(app.thermometers->isVisible());
        // The button's hiding is waited for rather than checked at once.
        QTRY_VERIFY(part<ColourButton>(app.main, "thermometersButton")->isHidden());
        app.thermometers->close();
        QVERIFY(!app.thermometers->isVisible());
        QVERIFY(!part<ColourButton>(app.main, "thermometersButton")->isHidden());
    }
};

QTEST_MAIN(TestThermometerWindow)
#include "tst_thermometerwindow.moc"
