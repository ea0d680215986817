// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window shell: start-up state, activation, connect and disconnect
// through the fake port, failed open, a vanished device, closing.

#include "appfixture.h"
#include "testsupport/falldue.h"
#include "testsupport/parts.h"
#include "core/usersettings.h"
#include "windows/portsetupdialog.h"
#include "widgets/colourbutton.h"
#include "widgets/dialmeter.h"
#include "widgets/lamp.h"
#include "widgets/piegauge.h"
#include "widgets/radiogroup.h"
#include "widgets/rockerswitch.h"
#include "widgets/valueindicator.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// Answers the next modal dialog from inside its own event loop.
void answerNextModal(std::function<void(QWidget *)> answer)
{
    // The zero-delay timer only fires once an event loop spins, which here is the dialog's own
    // exec loop started by the call under test, so the modal is already up when it is looked for;
    // the answer must therefore be queued before that call, since the call does not return until
    // the dialog closes.
    QTimer::singleShot(0, [answer] {
        QWidget *w = QApplication::activeModalWidget();
        // With no modal widget open when the timer fires, the answer is skipped, so a caller's
        // flag stays unset and proves that no dialog appeared.
        if (w)
            answer(w);
    });
}

// All four must hold at once: the switch on, its caption "DESCONECTAR", and both indicators lit; a
// window that has updated only some of them fails.
bool connectedShown(const MainWindow *w)
{
    return part<RockerSwitch>(w, "connectSwitch")->isOn() && part<RockerSwitch>(w, "connectSwitch")->caption() == QLatin1String("DESCONECTAR")
           && part<ColourButton>(w, "channelsOnlineIndicator")->isOn() && part<ColourButton>(w, "loggerClockIndicator")->isOn();
}

// This is not the negation of connectedShown: each of the four must be in its off state, so a
// half-updated window fails both helpers.
bool disconnectedShown(const MainWindow *w)
{
    return !part<RockerSwitch>(w, "connectSwitch")->isOn() && part<RockerSwitch>(w, "connectSwitch")->caption() == QLatin1String("CONECTAR")
           && !part<ColourButton>(w, "channelsOnlineIndicator")->isOn() && !part<ColourButton>(w, "loggerClockIndicator")->isOn();
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
    AppFixture app;

private slots:
    // Qt Test runs init before and cleanup after every test function, so each test starts from a
    // fresh setUp and nothing carries over from the one before.
    void init() { app.setUp(); }
    void cleanup() { app.tearDown(); }

    // From the window as it opens, the first Tab reaches the connect switch;
    // what has the focus at the start stays as it was.
    void firstTabReachesTheConnectSwitch()
    {
        // With the port marked configured, activation does not raise the port setup dialog (see
        // setupDialogOpensOnlyWhileNotConfigured), which would otherwise take the focus away from
        // the date box.
        app.main->setPortConfigured(true);
        app.main->show();
        app.main->activateWindow();
        // The focus widget only means something once the window is active; the wait fails the test
        // if activation never comes.
        QVERIFY(QTest::qWaitForWindowActive(app.main));
        QCOMPARE(QApplication::focusWidget(), part<QLineEdit>(app.main, "loggerDateBox"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), part<RockerSwitch>(app.main, "connectSwitch"));
        // And on from there as before: the logger's time, then the buttons.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), part<QLineEdit>(app.main, "loggerTimeBox"));
        // Two Shift+Tabs walk back past the connect switch, so the chain must run the same way in
        // reverse.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), part<QLineEdit>(app.main, "loggerDateBox"));
    }

    // Connected and no frame decoded for a while: the main window says since
    // when, though bytes keep coming; the next frame, or disconnecting, takes
    // the text away.
    void silenceFromTheLoggerIsShown()
    {
        // A missing or renamed timer leaves this null, and the QVERIFY below stops the test before
        // it is used.
        auto *silence = app.session->findChild<QTimer *>(QStringLiteral("silenceTimer"));
        QVERIFY(silence);
        QCOMPARE(silence->interval(), 5000);
        QVERIFY(!silence->isActive()); // not connected: nothing to wait for
        // A fixed clock makes the message exact: the connection happens at 10:20:30, and ten steps
        // of 1000 ms later it is 10:20:40, which the second message shows.
        qint64 now = QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)).toMSecsSinceEpoch();
        // The lambda holds now by reference, so every later `now += 1000` moves the session's
        // clock as well.
        app.session->clock = [&now] { return now; };
        app.toggleConnection();
        QVERIFY(silence->isActive());
        // Bytes keep coming ten seconds on, and no frame decodes: silent
        // since the connection.
        auto *label = part<QLabel>(app.main, "silenceLabel");
        // Ten single bytes, one second apart, none of them ending a frame: bytes alone must not
        // count as data from the logger.
        for (int i = 0; i < 10; ++i) {
            now += 1000;
            app.port->feed("7");
        }
        // Until the timer is due the label stays hidden, however long the bytes have been coming.
        QVERIFY(!label->isVisibleTo(app.main));
        QVERIFY(fallDue(app.session.get(), "silenceTimer"));
        // The silence is dated from the connection, 10:20:30, not from the last byte at 10:20:40.
        QVERIFY(label->isVisibleTo(app.main));
        QCOMPARE(label->text(), QStringLiteral("Sin datos del registrador desde 10:20:30"));
        // Completes a frame with what came before.
        app.port->feed(QByteArray(kLiveFrameLength - 1 - app.link->frameBuffer().size(), '7') + '\r');
        // A decoded frame hides the label at once and re-arms the timer, so a new silence starts
        // counting from the frame.
        QVERIFY(!label->isVisibleTo(app.main));
        QVERIFY(silence->isActive());
        QVERIFY(fallDue(app.session.get(), "silenceTimer"));
        // Now the silence runs from the frame, decoded after now had been moved on ten times by
        // 1000 ms, hence 10:20:40.
        QCOMPARE(label->text(), QStringLiteral("Sin datos del registrador desde 10:20:40"));
        // Disconnecting both hides the label and stops the timer, so no silence is reported while
        // there is nothing to wait for.
        app.toggleConnection();
        QVERIFY(!label->isVisibleTo(app.main));
        QVERIFY(!silence->isActive());
    }

    void startsDisconnectedWithInitialContents()
    {
        // The title is compared exactly, doubled spaces included, so any change to its text fails
        // here.
        QCOMPARE(app.main->windowTitle(), QStringLiteral("QUIRANTE  V 1.0 -- 16 CH  DE TEMPERATURA PARA TERMOCUPLAS"));
        QCOMPARE(app.main->size(), QSize(543, 467));
        QVERIFY(disconnectedShown(app.main));
        // Readouts are named channelReadout1 to channelReadout16, both ends included; a missing
        // one leaves v null and the QVERIFY stops the test before it is dereferenced.
        for (int n = 1; n <= 16; ++n) {
            auto *v = app.main->findChild<ValueIndicator *>(QStringLiteral("channelReadout%1").arg(n));
            QVERIFY(v);
            QCOMPARE(v->valueText(), QStringLiteral("50"));
            QCOMPARE(v->unit(), QStringLiteral("mV"));
        }
        // The comma in "50,0" comes from the decimal separator in use at start.
        QCOMPARE(part<DialMeter>(app.main, "batteryMeter")->valueText(), QStringLiteral("50,0"));
        QCOMPARE(part<DialMeter>(app.main, "batteryMeter")->caption(), QStringLiteral("Nivel de batería"));
        // No item of the rate group is chosen at start, so the index is -1.
        QCOMPARE(part<RadioGroup>(app.main, "loggerRateGroup")->itemIndex(), -1);
        QCOMPARE(part<QLineEdit>(app.main, "memoryUsedBox")->text(), QStringLiteral("0000"));
        QCOMPARE(part<QLineEdit>(app.main, "loggerDateBox")->text(), QStringLiteral("DD/MM/AAAA"));
        QCOMPARE(part<QLineEdit>(app.main, "loggerTimeBox")->text(), QStringLiteral("HH:MM:SS"));
        QVERIFY(!part<Lamp>(app.main, "receiveLamp")->isLit());
        QVERIFY(!app.link->isConnected());
        QCOMPARE(app.link->mode(), LoggerLink::Mode::Live);
        // The fake port starts with the default name and 19200 baud.
        QCOMPARE(app.port->settings().portName, PortSettings::defaultPortName());
        QCOMPARE(app.port->settings().baudRate, 19200);
    }

    // Row names only label failures: "CANAL 2 at 71" still checks the widget named
    // channelReadout2.
    void controlsStandWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("loggerClockIndicator") << "loggerClockIndicator" << QRect(56, 5, 166, 33);
        QTest::newRow("loggerDateBox") << "loggerDateBox" << QRect(18, 43, 91, 24);
        QTest::newRow("receiveLamp") << "receiveLamp" << QRect(126, 38, 28, 34);
        QTest::newRow("loggerTimeBox") << "loggerTimeBox" << QRect(168, 44, 91, 24);
        QTest::newRow("channelsOnlineIndicator") << "channelsOnlineIndicator" << QRect(65, 73, 151, 24);
        QTest::newRow("CANAL 2 at 71") << "channelReadout2" << QRect(71, 103, 72, 34);
        QTest::newRow("CANAL 6 at 73") << "channelReadout6" << QRect(73, 144, 72, 34);
        QTest::newRow("CANAL 16") << "channelReadout16" << QRect(211, 226, 72, 34);
        QTest::newRow("thermometersButton") << "thermometersButton" << QRect(4, 264, 133, 25);
        QTest::newRow("loggerRateGroup") << "loggerRateGroup" << QRect(17, 296, 103, 87);
        QTest::newRow("batteryMeter") << "batteryMeter" << QRect(148, 292, 129, 105);
        QTest::newRow("rateChangeButton") << "rateChangeButton" << QRect(7, 401, 130, 33);
        QTest::newRow("memoryUsedBox") << "memoryUsedBox" << QRect(157, 422, 37, 24);
        QTest::newRow("downloadButton") << "downloadButton" << QRect(300, 5, 166, 33);
        QTest::newRow("downloadProgress") << "downloadProgress" << QRect(470, 6, 31, 28);
        QTest::newRow("wholeMemoryCheck") << "wholeMemoryCheck" << QRect(306, 48, 157, 17);
        QTest::newRow("clockSettingButton") << "clockSettingButton" << QRect(304, 78, 166, 33);
        QTest::newRow("pcDateClock") << "pcDateClock" << QRect(342, 137, 101, 28);
        QTest::newRow("pcTimeClock") << "pcTimeClock" << QRect(342, 195, 101, 28);
        QTest::newRow("connectSwitch") << "connectSwitch" << QRect(348, 241, 91, 85);
        QTest::newRow("helpButton") << "helpButton" << QRect(331, 357, 130, 33);
        QTest::newRow("aboutButton") << "aboutButton" << QRect(308, 412, 177, 33);
        QTest::newRow("splitter") << "splitter" << QRect(284, 3, 7, 450);
    }
    void controlsStandWhereTheLayoutPutsThem()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        // findChild searches all descendants by object name, so controls nested inside other
        // widgets are found; QVERIFY2 prints the name that was not.
        auto *w = app.main->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        // geometry() is relative to the widget's parent, so for nested controls these rectangles
        // are not main-window coordinates.
        QCOMPARE(w->geometry(), geometry);
    }

    void windowsAreCreatedOnceWithTheirCaptions()
    {
        // The thermometers window is expected to have an empty title.
        QCOMPARE(app.thermometers->windowTitle(), QString());
        QCOMPARE(app.rate->windowTitle(), QStringLiteral("Cambio de tasa de muestreo"));
        QCOMPARE(app.clock->windowTitle(), QStringLiteral("PUESTA EN HORA DEL LOGGER"));
        // Setup creates all four windows but shows none of them.
        for (QWidget *w : QList<QWidget *>{app.main, app.thermometers, app.rate, app.clock})
            QVERIFY(!w->isVisible());
    }

    void connectRaisesRtsOpensAndShowsConnected()
    {
        // Text placed in the time box beforehand proves that connecting clears it.
        part<QLineEdit>(app.main, "loggerTimeBox")->setText(QStringLiteral("x"));
        QTest::mouseClick(part<RockerSwitch>(app.main, "connectSwitch"), Qt::LeftButton);
        QVERIFY(app.port->isOpen());
        // The exact list pins the order: the port is opened first, then RTS is raised.
        QCOMPARE(app.port->log, QStringList({"open", "rts 1"}));
        QVERIFY(connectedShown(app.main));
        QCOMPARE(part<QLineEdit>(app.main, "loggerTimeBox")->text(), QString());
        QCOMPARE(part<QLineEdit>(app.main, "loggerDateBox")->text(), QString());
        // Connecting alone sends no bytes to the logger.
        QVERIFY(app.port->written.isEmpty());
    }

    void disconnectDropsRtsBeforeClosing()
    {
        app.toggleConnection();
        // Clearing the log after connecting leaves only what the disconnect itself does.
        app.port->log.clear();
        QTest::mouseClick(part<RockerSwitch>(app.main, "connectSwitch"), Qt::LeftButton);
        // RTS is dropped before the port closes, and the comparison fails on any other order.
        QCOMPARE(app.port->log, QStringList({"rts 0", "close"}));
        QVERIFY(disconnectedShown(app.main));
        QCOMPARE(part<QLineEdit>(app.main, "loggerTimeBox")->text(), QString());
        QVERIFY(app.port->written.isEmpty());
    }

    void failedOpenShowsErrorAndLeavesSwitchOff()
    {
        // The open error is passed on verbatim, and as a single entry in app.errors.
        app.port->setOpenError(QStringLiteral("Unable to open com port (error code: 2): No such file or directory"));
        QTest::mouseClick(part<RockerSwitch>(app.main, "connectSwitch"), Qt::LeftButton);
        QCOMPARE(app.errors,
                 QStringList{QStringLiteral("Unable to open com port (error code: 2): No such file or directory")});
        QVERIFY(!app.port->isOpen());
        QVERIFY(disconnectedShown(app.main));
        QCOMPARE(part<QLineEdit>(app.main, "loggerTimeBox")->text(), QString());
        // RTS stays asked for and applies at the next open.
        QVERIFY(app.port->rts());
        // An empty error lets the next open succeed, so the same click now connects.
        app.port->setOpenError(QString());
        QTest::mouseClick(part<RockerSwitch>(app.main, "connectSwitch"), Qt::LeftButton);
        QVERIFY(connectedShown(app.main));
    }

    void vanishedDeviceGivesOneErrorAndDisconnectedState()
    {
        app.toggleConnection();
        app.port->feed(QByteArray(104, '1')); // a frame with the date and time
        // Losing the device right after a frame must give exactly one error, not one for each
        // failing operation.
        app.port->loseDevice();
        QCOMPARE(app.errors.size(), 1);
        // Only the start of the message is checked; the rest of it is left free.
        QVERIFY(app.errors.first().startsWith(QStringLiteral("Se perdió la conexión")));
        QVERIFY(disconnectedShown(app.main));
        QCOMPARE(part<QLineEdit>(app.main, "loggerTimeBox")->text(), QString());
        // A click connects again.
        QTest::mouseClick(part<RockerSwitch>(app.main, "connectSwitch"), Qt::LeftButton);
        QVERIFY(connectedShown(app.main));
    }

    void switchReleaseRestoresArrowPointer()
    {
        // A wait cursor set before the click must be replaced by the arrow once the switch is
        // released.
        app.main->setCursor(Qt::WaitCursor);
        QTest::mouseClick(part<RockerSwitch>(app.main, "connectSwitch"), Qt::LeftButton);
        QCOMPARE(app.main->cursor().shape(), Qt::ArrowCursor);
    }

    void activationSetsFormatsEndsDownloadAndHidesPie()
    {
        // The separator is set to '.' first, so the checks after onActivated show that activation
        // sets it to ','.
        formatSettings().decimalSeparator = QLatin1Char('.');
        app.toggleConnection();
        app.link->requestDownload(false);
        // QTRY_VERIFY polls, within its default timeout, until the request gap after
        // requestDownload(false) has ended.
        QTRY_VERIFY(!app.link->inRequestGap());
        // The pie is shown first so that its being hidden afterwards can only come from the
        // activation.
        part<PieGauge>(app.main, "downloadProgress")->show();
        app.main->onActivated();
        QCOMPARE(formatSettings().decimalSeparator, QLatin1Char(','));
        QCOMPARE(formatSettings().thousandSeparator, QLatin1Char('.'));
        QCOMPARE(formatSettings().longTimeFormat, QStringLiteral("hh:mm:ss"));
        QCOMPARE(formatSettings().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
        // Activation ends the download, leaving the link back in Live mode.
        QCOMPARE(app.link->mode(), LoggerLink::Mode::Live);
        QVERIFY(part<PieGauge>(app.main, "downloadProgress")->isHidden());
    }

    void setupDialogOkAppliesCancelKeeps()
    {
        // Not configured: activation opens the PortSetupDialog modally, so each answer is queued
        // before onActivated is called.
        app.main->setPortConfigured(false);
        answerNextModal([](QWidget *w) {
            auto *d = qobject_cast<PortSetupDialog *>(w);
            QVERIFY(d);
            // Rejecting is the Cancel path; the port keeps its default name.
            d->reject();
        });
        app.main->onActivated();
        QCOMPARE(app.port->settings().portName, PortSettings::defaultPortName());

        answerNextModal([](QWidget *w) {
            auto *d = qobject_cast<PortSetupDialog *>(w);
            QVERIFY(d);
            part<QComboBox>(d, "port")->setCurrentText(QStringLiteral("/dev/ttyUSB7"));
            // findData(9600) finds the item whose data is 9600; if none has it, the result is -1
            // and the selection is cleared.
            part<QComboBox>(d, "speed")->setCurrentIndex(part<QComboBox>(d, "speed")->findData(9600));
            d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        app.main->onActivated();
        QCOMPARE(app.port->settings().portName, QStringLiteral("/dev/ttyUSB7"));
        QCOMPARE(app.port->settings().baudRate, 9600);
        // Accepting applies the settings without opening the port.
        QVERIFY(!app.port->isOpen());
    }

    // "Puerto..." (Ctrl+P) changes the port without a restart, only while
    // disconnected; the next connection takes the choice and remembers it.
    void portChangedWithoutARestart()
    {
        app.main->setPortConfigured(true);
        auto *action = part<QAction>(app.main, "portAction");
        // While disconnected, the action is enabled.
        QVERIFY(action->isEnabled());
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        answerNextModal([](QWidget *w) {
            auto *d = qobject_cast<PortSetupDialog *>(w);
            QVERIFY(d);
            part<QComboBox>(d, "port")->setCurrentText(QStringLiteral("/dev/ttyUSB7"));
            d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        action->trigger();
        QCOMPARE(app.port->settings().portName, QStringLiteral("/dev/ttyUSB7"));
        QVERIFY(!app.port->isOpen());

        app.toggleConnection();
        QVERIFY(app.port->isOpen());
        // The first connection after the change stores the port name under kLastPortKey.
        QCOMPARE(rememberedValue(QString::fromLatin1(kLastPortKey)).toString(), QStringLiteral("/dev/ttyUSB7"));
        // While connected, the action is disabled, so the port cannot change under an open
        // connection.
        QVERIFY(!action->isEnabled());
        bool opened = false;
        answerNextModal([&opened](QWidget *w) {
            opened = true;
            w->close();
        });
        action->trigger();
        // processEvents lets the queued answer run; finding no modal widget, it leaves opened
        // false.
        QCoreApplication::processEvents();
        QVERIFY(!opened);

        // Cancel keeps the port.
        app.toggleConnection();
        QVERIFY(action->isEnabled());
        // The cast assumes the modal is a QDialog; reject keeps the port chosen earlier.
        answerNextModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
        action->trigger();
        QCOMPARE(app.port->settings().portName, QStringLiteral("/dev/ttyUSB7"));
    }

    void setupDialogOpensOnlyWhileNotConfigured()
    {
        app.main->setPortConfigured(true);
        bool opened = false;
        answerNextModal([&opened](QWidget *w) {
            opened = true;
            w->close();
        });
        // A configured port must not bring up the dialog on activation.
        app.main->onActivated();
        QCoreApplication::processEvents();
        QVERIFY(!opened);
    }

    void activationRunsOnFirstShowAndAfterNonModalWindows()
    {
        app.main->setPortConfigured(true);
        // Activations are counted by checking whether the pie has been hidden after each attempt.
        int runs = 0;
        // Each run of the activation hides the pie.
        auto activate = [&](QWidget *w) {
            part<PieGauge>(app.main, "downloadProgress")->show();
            QApplication::setActiveWindow(w);
            // A second pass handles events posted during the first, such as those that follow
            // setActiveWindow.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            if (part<PieGauge>(app.main, "downloadProgress")->isHidden())
                ++runs;
        };
        // The first showing counts as the first activation.
        part<PieGauge>(app.main, "downloadProgress")->show();
        app.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.main));
        QCoreApplication::processEvents();
        QVERIFY(part<PieGauge>(app.main, "downloadProgress")->isHidden());
        // The first show has hidden the pie, so it counts as run 1.
        runs = 1;
        // Back from another program: the same window was the last active one.
        activate(app.main);
        // Coming back to the window that was already the last active one must not run the
        // activation again.
        QCOMPARE(runs, 1);
        // Back from the clock window.
        app.clock->show();
        activate(app.clock);
        activate(app.main);
        // Returning from the clock window runs the activation once more, making it two.
        QCOMPARE(runs, 2);
        app.clock->hide();
        app.main->hide();
    }

    void closingDropsRtsClosesAndShowsDisconnected()
    {
        app.toggleConnection();
        app.port->log.clear();
        // Closing follows the same order as a manual disconnect: RTS first, then close.
        app.main->onClosing();
        QCOMPARE(app.port->log, QStringList({"rts 0", "close"}));
        QVERIFY(disconnectedShown(app.main));
    }
};

// QTEST_MAIN builds a full QApplication, which the widgets and windows under test need.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
