// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Alarms per channel: the limits and their hysteresis frame by frame, the
// settings that set them, and a live session that crosses a limit: the
// main window, the alarms window (forward when no notification service
// answers), the trend's marks, the alarm log and the live recording. With
// VIRDELO_TEST_BUS=1 (a bus and a notification daemon of the test's own),
// the notifications as the desktop gets them.

#include "appfixture.h"
#include "framebuilder.h"
#include "testfiles.h"
#include "testsupport/parts.h"
#include "core/usersettings.h"
#include "data/alarms.h"
#include "data/livelog.h"
#include "data/recording.h"
#include "data/statistics.h"
#include "dumpbuilder.h"
#include "session/alarmnotifier.h"
#include "testsupport/falldue.h"
#include "windows/alarmswindow.h"
#include "windows/trendwindow.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(ChannelSettings)

namespace {
// Channel 1 read as its value: one frame's readings and values.
void frameOf(double value, ChannelReadings &readings, ChannelValues &values)
{
    readings.fill(0);
    values.fill(0);
    readings[0] = int(value);
    values[0] = value;
}

ChannelSettings withAlarm(std::optional<double> high, std::optional<double> low, double hysteresis = 0.5,
                          std::optional<int> open = std::nullopt)
{
    ChannelSettings channels = defaultChannelSettings();
    channels[0].alarm.high = high;
    channels[0].alarm.low = low;
    channels[0].alarm.hysteresis = hysteresis;
    channels[0].alarm.openReading = open;
    return channels;
}

} // namespace

class TestAlarms : public QObject {
    Q_OBJECT
    AppFixture app;

private slots:
    void cleanup() { app.tearDown(); }

    // Channel 1's values frame by frame, and its state after each: H high,
    // L low, O open, - clear. NaN (written n) is a value out of range.
    void limitsWithHysteresis_data()
    {
        QTest::addColumn<ChannelSettings>("channels");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("states");
        const double n = qQNaN();
        QTest::newRow("high, back by the hysteresis")
            << withAlarm(850, {}, 5) << QList<double>{800, 850, 851, 847, 846, 845.5, 845, 900} << "--HHHH-H";
        QTest::newRow("low, back by the hysteresis")
            << withAlarm({}, 10, 1) << QList<double>{20, 10, 9.5, 10.5, 11, 11.5} << "--LL-" "-";
        QTest::newRow("no hysteresis: the limit itself")
            << withAlarm(100, 0, 0) << QList<double>{100, 100.5, 100, -1, 0} << "-H-L-";
        QTest::newRow("high straight to low") << withAlarm(100, 0) << QList<double>{101, -5, 50} << "HL-";
        QTest::newRow("out of range keeps the state") << withAlarm(100, {}) << QList<double>{101, n, n, 99} << "HHH-";
        QTest::newRow("open input, then its reading back")
            << withAlarm(100, {}, 0.5, 4000) << QList<double>{50, 4000, 4095, 60, 120} << "-OO-H";
        QTest::newRow("open while out of range, cleared out of range")
            << withAlarm(100, {}, 0.5, 4000) << QList<double>{4001, n} << "O-";
    }
    void limitsWithHysteresis()
    {
        QFETCH(ChannelSettings, channels);
        QFETCH(QList<double>, values);
        QFETCH(QString, states);
        AlarmMonitor monitor;
        monitor.setChannels(channels);
        QString got;
        int changes = 0;
        QList<AlarmChange> out;
        for (int i = 0; i < values.size(); ++i) {
            ChannelReadings r;
            ChannelValues v;
            frameOf(values[i], r, v);
            if (std::isnan(values[i]))
                r[0] = 3000; // what gave no value: below the open limits here
            monitor.check(1000 * i, r, v, out);
            const AlarmState s = monitor.states()[0];
            got += s == AlarmState::High ? 'H' : s == AlarmState::Low ? 'L' : s == AlarmState::Open ? 'O' : '-';
            for (int k = 1; k < kChannelCount; ++k)
                QCOMPARE(monitor.states()[size_t(k)], AlarmState::Clear);
        }
        QCOMPARE(got, states);
        // One change per change of state, each with the state it left.
        for (int i = 0; i < got.size(); ++i)
            changes += got[i] != (i == 0 ? QLatin1Char('-') : got[i - 1]);
        QCOMPARE(out.size(), changes);
        for (int i = 1; i < out.size(); ++i)
            QCOMPARE(out[i].was, out[i - 1].state);
    }

    // The channels in alarm as the live recording writes them, and what a
    // reader refuses.
    void statesText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ours");
        QTest::newRow("none") << QByteArray() << true;
        QTest::newRow("three") << QByteArray("1A;5B;16O") << true;
        QTest::newRow("out of order") << QByteArray("5B;1A") << false;
        QTest::newRow("channel 17") << QByteArray("17A") << false;
        QTest::newRow("channel 0") << QByteArray("0A") << false;
        QTest::newRow("leading zero") << QByteArray("01A") << false;
        QTest::newRow("unknown letter") << QByteArray("1X") << false;
        QTest::newRow("empty item") << QByteArray("1A;;2B") << false;
    }
    void statesText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ours);
        std::array<AlarmState, kChannelCount> states;
        QCOMPARE(parseAlarmStates(text, states), ours);
        if (ours)
            QCOMPARE(alarmStatesText(states), text);
    }

    // The settings' alarm keys, each wrong one told and the channel left
    // without alarms (its conversion kept).
    void alarmSettings_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("told");
        QTest::newRow("high and low, decimal comma")
            << "1\\conversion=lm35\n1\\alarma_alta=\"85,5\"\n1\\alarma_baja=-10\n1\\histeresis=2\n" << "";
        QTest::newRow("open thermocouple alone") << "1\\alarma_abierto=4000\n" << "";
        QTest::newRow("low above high") << "1\\conversion=lm35\n1\\alarma_alta=10\n1\\alarma_baja=20\n"
                                        << "Canal 1, alarma baja: 20 no está por debajo de la alta, 10. El canal queda sin alarmas.";
        QTest::newRow("not a number") << "1\\conversion=lm35\n1\\alarma_alta=mucho\n"
                                      << "Canal 1, alarma alta: \"mucho\" no es un número. El canal queda sin alarmas.";
        QTest::newRow("negative hysteresis") << "1\\conversion=lm35\n1\\alarma_alta=10\n1\\histeresis=-1\n"
                                             << "Canal 1, histéresis: no puede ser negativa. El canal queda sin alarmas.";
        QTest::newRow("decimals out of bounds") << "1\\conversion=lm35\n1\\alarma_alta=10\n1\\decimales=7\n"
                                                << "Canal 1, decimales: \"7\" no es un número entero de 0 a 6. Se usan los de siempre.";
        QTest::newRow("open not a reading") << "1\\conversion=lm35\n1\\alarma_abierto=3.5\n"
                                            << "Canal 1, alarma de termopar abierto: \"3.5\" no es una lectura (0 a 99999). "
                                               "El canal queda sin alarmas.";
    }
    void alarmSettings()
    {
        QFETCH(QString, ini);
        QFETCH(QString, told);
        app.setUp();
        writeSettings(QStringLiteral("[canales]\n") + ini);
        app.restartWindows();
        QCoreApplication::processEvents();
        // A copy: the settings go with the windows restarted below.
        const ChannelSetting s = app.windows->channelSettings()[0];
        if (told.isEmpty()) {
            QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
            QVERIFY(s.alarm.any());
            // Kept as read: written back, read again, the same.
            app.windows->session().acceptChannelSettings(app.windows->channelSettings());
            app.restartWindows();
            QCoreApplication::processEvents();
            const ChannelAlarm &again = app.windows->channelSettings()[0].alarm;
            QCOMPARE(again.high, s.alarm.high);
            QCOMPARE(again.low, s.alarm.low);
            QCOMPARE(again.hysteresis, s.alarm.hysteresis);
            QCOMPARE(again.openReading, s.alarm.openReading);
        } else {
            QCOMPARE(app.errors.size(), 1);
            QVERIFY2(app.errors.first().contains(told), qPrintable(app.errors.first()));
            QCOMPARE(s.alarm.any(), told.contains(QLatin1String("decimales")));
            QCOMPARE(s.conversion.kind, ChannelConversion::Kind::Lm35);
        }
    }

    // What people read of a change: the notification's body, the alarms
    // window's value, limit and hysteresis, and the log's, with the
    // channel's decimals; the end of an alarm names its limit and its
    // hysteresis apart.
    void alarmTexts_data()
    {
        QTest::addColumn<QString>("ini"); // channel 1
        QTest::addColumn<int>("state"); // AlarmState: what it is now, and was
        QTest::addColumn<int>("was");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("table"); // value, limit, hysteresis, tab-separated
        QTest::addColumn<QByteArray>("log"); // the same in the log
        const int high = int(AlarmState::High), low = int(AlarmState::Low), open = int(AlarmState::Open),
                  clear = int(AlarmState::Clear);
        const QString k = QStringLiteral("1\\conversion=termopar\n1\\ganancia=10\n1\\termopar=K\n1\\alarma_alta=150\n");
        QTest::newRow("thermocouple: a tenth of a degree")
            << k << high << clear << 171.492348553129 << 150.0 << "Canal 1: 171,5 °C, límite 150,0 °C, a las 10:00:00"
            << "171,5 °C\t150,0 °C\t0,5 °C" << QByteArray("171.5,150.0,0.5");
        QTest::newRow("its end: limit and hysteresis apart")
            << k << clear << high << 149.43 << 150.0
            << "Canal 1: 149,4 °C, límite 150,0 °C con histéresis 0,5 °C, a las 10:00:00"
            << "149,4 °C\t150,0 °C\t0,5 °C" << QByteArray("149.4,150.0,0.5");
        QTest::newRow("decimals set") << k + "1\\decimales=3\n" << high << clear << 171.492348553129 << 150.0
                                      << "Canal 1: 171,492 °C, límite 150,000 °C, a las 10:00:00"
                                      << "171,492 °C\t150,000 °C\t0,500 °C" << QByteArray("171.492,150.000,0.500");
        QTest::newRow("no decimals, below zero")
            << "1\\conversion=lm35\n1\\alarma_baja=-5\n1\\histeresis=2\n1\\decimales=0\n" << low << clear << -7.3 << -5.0
            << "Canal 1: -7 °C, límite -5 °C, a las 10:00:00" << "-7 °C\t-5 °C\t2 °C" << QByteArray("-7,-5,2");
        QTest::newRow("rounded to nothing has no sign")
            << "1\\conversion=lm35\n1\\alarma_baja=0\n" << low << clear << -0.04 << 0.0
            << "Canal 1: 0,0 °C, límite 0,0 °C, a las 10:00:00" << "0,0 °C\t0,0 °C\t0,5 °C" << QByteArray("0.0,0.0,0.5");
        QTest::newRow("linear: as few as it needs, three at most")
            << "1\\conversion=lineal\n1\\ganancia=0.0125\n1\\unidad=bar\n1\\alarma_alta=12.5\n" << high << clear
            << 12.5126 << 12.5 << "Canal 1: 12,513 bar, límite 12,5 bar, a las 10:00:00" << "12,513 bar\t12,5 bar\t0,5 bar"
            << QByteArray("12.513,12.5,0.5");
        QTest::newRow("not converted: millivolts")
            << "1\\alarma_alta=3000\n1\\histeresis=25\n" << clear << high << 2970.0 << 3000.0
            << "Canal 1: 2970 mV, límite 3000 mV con histéresis 25 mV, a las 10:00:00" << "2970 mV\t3000 mV\t25 mV"
            << QByteArray("2970,3000,25");
        QTest::newRow("open thermocouple: its reading, no hysteresis")
            << k + "1\\alarma_abierto=4000\n" << open << clear << 4095.0 << 4000.0
            << "Canal 1: 4095 mV, límite 4000 mV, a las 10:00:00" << "4095 mV\t4000 mV\t" << QByteArray("4095,4000,");
        QTest::newRow("out of range") << k << clear << high << qQNaN() << 150.0
                                      << "Canal 1: fuera de rango, límite 150,0 °C con histéresis 0,5 °C, a las 10:00:00"
                                      << "fuera de rango\t150,0 °C\t0,5 °C" << QByteArray(",150.0,0.5");
    }
    void alarmTexts()
    {
        QFETCH(QString, ini);
        QFETCH(int, state);
        QFETCH(int, was);
        QFETCH(double, value);
        QFETCH(double, limit);
        QFETCH(QString, body);
        QFETCH(QString, table);
        QFETCH(QByteArray, log);
        app.setUp();
        writeSettings(QStringLiteral("[canales]\n") + ini);
        app.restartWindows();
        QCoreApplication::processEvents();
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
        const ChannelSettings channels = app.windows->channelSettings();
        AlarmChange change{QDateTime(QDate(2026, 12, 15), QTime(10, 0)).toMSecsSinceEpoch(), 1, AlarmState(state),
                           AlarmState(was), value, limit, 0};
        if (!change.inReadings())
            change.hysteresis = channels[0].alarm.hysteresis;
        QCOMPARE(AlarmNotifier::bodyOf(change, channels), body);
        QCOMPARE(alarmTableRow(change, channels).mid(5).join(QLatin1Char('\t')), table);
        const QByteArray row = alarmLogRow(change, channels);
        QVERIFY2(row.endsWith(',' + log + "\r\n"), row.constData());
    }

    // A download's statistics with limits: the samples past each limit and
    // the time they cover, in the channel's unit (an LM35 here).
    void statisticsAboveAndBelow()
    {
        ChannelSettings channels = withAlarm(85, 20);
        channels[0].conversion.kind = ChannelConversion::Kind::Lm35;
        const QList<int> readings{900, 860, 850, 190, 100, 500};
        DumpMemory memory;
        const Recording r = decodeDump(dumpOf(int(readings.size()), [&](int channel, int sample) {
                                           return channel == 1 ? readings[sample - 1] : 0;
                                       }),
                                       Recording::Form::Whole, memory);
        QVERIFY(r.intervalMinutes > 0);
        const RecordingStatistics stats = statisticsOf(r, 1, r.sampleCount(), &channels);
        QCOMPARE(stats[0].samplesAbove, 2); // 90 and 86 °C; 85 is no more than the limit
        QCOMPARE(stats[0].samplesBelow, 2);
        const QList<QStringList> table = statisticsTable(stats, r, channels);
        QCOMPARE(table.first().size(), 15);
        const QStringList row = table.at(1).mid(11);
        const int m = 2 * r.intervalMinutes;
        const QString covered = QStringLiteral("%1 h %2 min").arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
        QCOMPARE(row, (QStringList{QStringLiteral("2"), covered, QStringLiteral("2"), covered}));
        QCOMPARE(table.at(2).size(), 7); // a channel without limits gains no cells
    }

    // A live session on the fake port: channel 1 (an LM35) passes 85 °C and
    // comes back. Without a notification service, the alarms window comes
    // forward; the main window says which channel is in alarm; the trend
    // marks the span; the log of the day and the live recording hold it.
    void liveAlarmEverywhere()
    {
        app.setUp();
        writeSettings(QStringLiteral("[canales]\n1\\nombre=horno\n1\\conversion=lm35\n1\\alarma_alta=85\n"
                                     "1\\histeresis=1\n2\\alarma_alta=3000\n"));
        app.restartWindows();
        QCoreApplication::processEvents();
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
        auto *alarms = app.windows->alarmsWindow();
        // Without a notification area either (Windows has one).
        app.windows->session().setDesktopShow({});
        auto *label = part<QLabel>(app.main, "alarmLabel");
        app.link->toggleConnection();
        QVERIFY(app.link->isConnected());
        QSignalSpy changes(&app.windows->session(), &LoggerSession::alarmChanged);
        for (int reading : {800, 851, 860, 845, 839}) {
            app.port->feed(FrameBuilder().channel(1, reading).build());
            QCoreApplication::processEvents();
        }
        QCOMPARE(changes.size(), 2);
        QTRY_VERIFY(alarms->isVisible()); // no service answered on the test's bus
        QVERIFY(label->isHidden()); // cleared by now
        const QString table = alarms->tableText();
        const QStringList rows = table.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 3);
        QVERIFY2(rows.at(1).endsWith(QStringLiteral("\t1\thorno\talta\tnormal\t85,1 °C\t85,0 °C\t1,0 °C")), qPrintable(rows.at(1)));
        QVERIFY2(rows.at(2).endsWith(QStringLiteral("\t1\thorno\tnormal\talta\t83,9 °C\t85,0 °C\t1,0 °C")), qPrintable(rows.at(2)));

        // The log of the day, one row per change.
        const QString logPath = app.windows->session().alarmLogPath(QDate::currentDate());
        const QList<QByteArray> log = readFile(logPath).split('\n');
        QCOMPARE(log.first(), alarmLogHeading() + '\r');
        QVERIFY2(log.at(1).contains(",1,horno,alta,normal,85.1,85.0,1.0\r"), log.at(1).constData());
        QVERIFY2(log.at(2).contains(",1,horno,normal,alta,83.9,85.0,1.0\r"), log.at(2).constData());

        // The live recording: the channels in alarm at each frame.
        const QStringList recordings =
            QDir(app.windows->archiveFolder()).entryList({QStringLiteral("en-vivo-*.csv")}, QDir::Files);
        QCOMPARE(recordings.size(), 1);
        const QList<QByteArray> live = readFile(QDir(app.windows->archiveFolder()).filePath(recordings.first())).split('\n');
        QCOMPARE(live.first(), liveLogHeading() + '\r');
        QList<QByteArray> column;
        for (int i = 1; i < live.size() && !live.at(i).isEmpty(); ++i)
            column << live.at(i).chopped(1).split(',').last();
        QCOMPARE(column, (QList<QByteArray>{"", "1A", "1A", "1A", ""}));

        // The trend: one span, from the first change to the second.
        const auto &spans = app.windows->trendWindow()->alarmSpans();
        QCOMPARE(spans.size(), size_t(1));
        QCOMPARE(spans.front().channel, 1);
        QVERIFY(!std::isnan(spans.front().to));

        // While in alarm, the main window says so.
        app.port->feed(FrameBuilder().channel(1, 900).build());
        QCoreApplication::processEvents();
        QVERIFY(!label->isHidden());
        QCOMPARE(label->text(), QStringLiteral("ALARMA: 1A"));
        // The alarms window, put away, does not come forward again within
        // the minute for another channel's alarm.
        alarms->hide();
        QSignalSpy untold(&app.windows->session(), &LoggerSession::alarmUntold);
        app.port->feed(FrameBuilder().channel(1, 900).channel(2, 3100).build());
        QTRY_COMPARE(untold.size(), 1);
        QCoreApplication::processEvents();
        QVERIFY(alarms->isHidden());

        // "Reconocer": once per alarm, logged with its time, no value.
        auto *acknowledge = part<QPushButton>(alarms, "acknowledgeButton");
        QVERIFY(acknowledge->isEnabled());
        acknowledge->click();
        acknowledge->click();
        const QStringList after = alarms->tableText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(after.size(), 7);
        QVERIFY2(after.at(5).endsWith(QStringLiteral("\t1\thorno\treconocida\talta\t\t\t")), qPrintable(after.at(5)));
        QVERIFY2(after.at(6).endsWith(QStringLiteral("\t2\tCANAL2\treconocida\talta\t\t\t")), qPrintable(after.at(6)));
        const QList<QByteArray> logged = readFile(logPath).split('\n');
        QCOMPARE(logged.size(), 8); // heading, four changes, two acknowledgements, the last line end
        QVERIFY2(logged.at(5).endsWith(",1,horno,reconocida,alta,,,\r"), logged.at(5).constData());
        // Back to normal: nothing in alarm to acknowledge.
        app.port->feed(FrameBuilder().channel(1, 800).channel(2, 500).build());
        QCoreApplication::processEvents();
        QVERIFY(!acknowledge->isEnabled());
    }

    // Without a session bus (Windows): the notification area shows them,
    // under the same minute's rule; without one either, nothing is told and
    // the change is handed on to be seen another way.
    void notificationsInTheNotificationArea()
    {
        if (qgetenv("VIRDELO_TEST_BUS") == "1")
            QSKIP("the bus's daemon takes them first");
        AlarmNotifier notifier;
        QSignalSpy sent(&notifier, &AlarmNotifier::sent);
        QSignalSpy untold(&notifier, &AlarmNotifier::unavailable);
        QStringList shown;
        bool area = true;
        notifier.setDesktopShow([&](const AlarmChange &change, const QString &summary, const QString &body) {
            if (area)
                shown << QStringLiteral("%1|%2|%3").arg(change.channel).arg(summary, body);
            return area;
        });
        ChannelSettings channels = withAlarm(85, {});
        channels[0].name = QStringLiteral("horno");
        const qint64 t0 = QDateTime(QDate(2026, 3, 4), QTime(10, 0)).toMSecsSinceEpoch();
        qint64 now = t0;
        notifier.clock = [&now] { return now; };
        notifier.notify(AlarmChange{t0, 1, AlarmState::High, AlarmState::Clear, 86, 85}, channels);
        QTRY_COMPARE(sent.size(), 1);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(QStringLiteral("1|Alarma alta: horno|Canal 1: 86")), qPrintable(shown.first()));
        notifier.notify(AlarmChange{t0 + 1000, 1, AlarmState::Clear, AlarmState::High, 80, 85, 0.5}, channels);
        notifier.notify(AlarmChange{t0 + 2000, 1, AlarmState::High, AlarmState::Clear, 87, 85}, channels);
        QTRY_COMPARE(sent.size(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(shown.size(), 2); // the end; the second alarm waits for its minute
        QVERIFY(shown.last().startsWith(QStringLiteral("1|Fin de la alarma: horno|")));
        // Its timer early by the clock: it waits on.
        now = t0 + 30000;
        QVERIFY(fallDue(&notifier, "pendingTimer"));
        QCOMPARE(shown.size(), 2);
        QVERIFY(namedTimer(&notifier, "pendingTimer")->isActive());
        // The minute up, still in alarm: told now.
        now = t0 + 60000;
        QVERIFY(fallDue(&notifier, "pendingTimer"));
        QCOMPARE(shown.size(), 3);
        QVERIFY2(shown.last().startsWith(QStringLiteral("1|Alarma alta: horno|Canal 1: 87")), qPrintable(shown.last()));
        QTRY_COMPARE(sent.size(), 3);
        // Held back again, and ended before its minute: never told.
        notifier.notify(AlarmChange{t0 + 61000, 1, AlarmState::Clear, AlarmState::High, 80, 85, 0.5}, channels);
        notifier.notify(AlarmChange{t0 + 62000, 1, AlarmState::High, AlarmState::Clear, 88, 85}, channels);
        notifier.notify(AlarmChange{t0 + 63000, 1, AlarmState::Clear, AlarmState::High, 80, 85, 0.5}, channels);
        now = t0 + 120000;
        fallDue(&notifier, "pendingTimer");
        QCOMPARE(shown.size(), 4); // the first end only
        QTRY_COMPARE(sent.size(), 4);
        area = false;
        notifier.notify(AlarmChange{t0 + 3000, 2, AlarmState::High, AlarmState::Clear, 90, 85}, channels);
        QTRY_COMPARE(untold.size(), 1);
        QCOMPARE(untold.first().first().value<AlarmChange>().channel, 2);
        QCOMPARE(shown.size(), 4);
    }

    // On a bus of the test's own with a notification daemon (see the
    // CMake file): the alarm arrives, and its end; a channel that comes and
    // goes within the minute is told once more only when the minute is up.
    void notificationsReachTheDesktop()
    {
        if (qgetenv("VIRDELO_TEST_BUS") != "1")
            QSKIP("needs a session bus and a notification daemon of its own (ctest runs it so)");
        AlarmNotifier notifier;
        QSignalSpy sent(&notifier, &AlarmNotifier::sent);
        QSignalSpy asked(&notifier, &AlarmNotifier::asked);
        QSignalSpy untold(&notifier, &AlarmNotifier::unavailable);
        ChannelSettings channels = withAlarm(85, {});
        channels[0].name = QStringLiteral("horno");
        const qint64 t0 = QDateTime::currentMSecsSinceEpoch();
        AlarmChange high{t0, 1, AlarmState::High, AlarmState::Clear, 86, 85};
        QElapsedTimer clock;
        clock.start();
        notifier.notify(high, channels);
        QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 1, 2000);
        QVERIFY(clock.elapsed() < 2000);
        AlarmChange clear{t0 + 1000, 1, AlarmState::Clear, AlarmState::High, 80, 84.5};
        notifier.notify(clear, channels);
        QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 2, 2000);
        // Again within the minute: held back.
        notifier.notify(AlarmChange{t0 + 2000, 1, AlarmState::High, AlarmState::Clear, 87, 85}, channels);
        QCOMPARE(asked.size(), 2);
        QVERIFY(namedTimer(&notifier, "pendingTimer")->isActive());
        QCOMPARE(sent.size(), 2);
        QCOMPARE(untold.size(), 0);
        // The end replaced the alarm: one notification for the channel.
        QCOMPARE(daemonCount(QStringLiteral("displayed")) + daemonCount(QStringLiteral("waiting")), 1);

        // Another channel's alarm, acknowledged on the desktop.
        QSignalSpy acknowledged(&notifier, &AlarmNotifier::acknowledgeRequested);
        channels[1].name = QStringLiteral("cámara");
        channels[1].alarm = channels[0].alarm;
        notifier.notify(AlarmChange{t0 + 3000, 2, AlarmState::High, AlarmState::Clear, 90, 85}, channels);
        QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 3, 2000);
        QVERIFY(QProcess::execute(QStringLiteral("dunstctl"), {QStringLiteral("action"), QStringLiteral("0")}) == 0);
        QTRY_COMPARE_WITH_TIMEOUT(acknowledged.size(), 1, 2000);
        QCOMPARE(acknowledged.first().first().toInt(), 2);

        // What the daemon kept, once closed (an alarm stays until then).
        QVERIFY(QProcess::execute(QStringLiteral("dunstctl"), {QStringLiteral("close-all")}) == 0);
        const QByteArray json = dunstctl({QStringLiteral("history")});
        QVERIFY2(json.count("\"Fin de la alarma: horno\"") == 1 && !json.contains("\"Alarma alta: horno\""), json.constData());
    }

    // The whole way on a desktop of the test's own: a live frame past the
    // limit, its notification on the daemon within 2 s, no other for a
    // minute of frames that stay high, one when the channel is back, and
    // both changes in the day's alarm log.
    void liveAlarmOnTheDesktop()
    {
        if (qgetenv("VIRDELO_TEST_BUS") != "1")
            QSKIP("needs a session bus and a notification daemon of its own (ctest runs it so)");
        app.setUp();
        writeSettings(QStringLiteral("[canales]\n1\\nombre=mufla\n1\\conversion=lm35\n1\\alarma_alta=85\n"
                                     "1\\histeresis=1\n"));
        app.restartWindows();
        QCoreApplication::processEvents();
        // The frames' times a second apart, however fast they are fed.
        qint64 frameTime = QDateTime::currentMSecsSinceEpoch();
        app.windows->session().clock = [&frameTime] { return frameTime; };
        app.link->toggleConnection();
        QVERIFY(app.link->isConnected());
        app.port->feed(FrameBuilder().channel(1, 800).build());
        const int before = daemonCount(); // other cases' notifications
        QSignalSpy asked(&app.windows->session().notifier(), &AlarmNotifier::asked);
        QElapsedTimer clock;
        clock.start();
        frameTime += 1000;
        app.port->feed(FrameBuilder().channel(1, 860).build());
        QTRY_COMPARE_WITH_TIMEOUT(daemonCount(), before + 1, 2000);
        QVERIFY(clock.elapsed() < 2000);
        // A frame a second, above the limit or inside the hysteresis.
        for (int s = 1; s <= 61; ++s) {
            frameTime += 1000;
            app.port->feed(FrameBuilder().channel(1, s % 3 ? 870 : 845).build());
        }
        QCOMPARE(asked.size(), 1); // nothing more asked of the daemon
        QCOMPARE(daemonCount(), before + 1);
        frameTime += 1000;
        app.port->feed(FrameBuilder().channel(1, 800).build());
        // The end takes the alarm's place (closed, its history shows it).
        QByteArray json;
        QTRY_VERIFY_WITH_TIMEOUT((QProcess::execute(QStringLiteral("dunstctl"), {QStringLiteral("close-all")}),
                                  json = dunstctl({QStringLiteral("history")}))
                                     .contains("\"Fin de la alarma: mufla\""),
                                 2000);
        QVERIFY(!app.windows->alarmsWindow()->isVisible()); // the desktop was told
        QVERIFY2(json.count("\"Alarma alta: mufla\"") <= 1 && json.count("\"Fin de la alarma: mufla\"") == 1,
                 json.constData());
        const QDate day = QDateTime::fromMSecsSinceEpoch(frameTime).date();
        const QList<QByteArray> log = readFile(app.windows->session().alarmLogPath(day)).split('\n');
        QCOMPARE(log.size(), 4); // heading, two changes, the last line end
        QVERIFY2(log.at(1).contains(",1,mufla,alta,normal,86.0,85.0,1.0\r"), log.at(1).constData());
        QVERIFY2(log.at(2).contains(",1,mufla,normal,alta,80.0,85.0,1.0\r"), log.at(2).constData());
    }

private:
    static QByteArray dunstctl(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral("dunstctl"), args);
        return p.waitForFinished(5000) ? p.readAllStandardOutput() : QByteArray();
    }
    // The notifications the daemon holds: waiting, shown and closed.
    static int daemonCount(const QString &which = {})
    {
        int n = 0;
        for (const QByteArray &line : dunstctl(which.isEmpty() ? QStringList{QStringLiteral("count")}
                                                               : QStringList{QStringLiteral("count"), which})
                                          .split('\n'))
            n += line.mid(line.lastIndexOf(':') + 1).trimmed().toInt();
        return n;
    }
};

QTEST_MAIN(TestAlarms)
#include "tst_alarms.moc"
