// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a PNG of every window, offscreen: before any frame and after one
// live frame (the one given, or one from the simulated logger's model), and
// the chart and its print preview after a 2000-sample download; the question a
// cut-short download gets when the archive cannot take it, and what it shows.
//   virdelo-screenshots [OUTPUT_DIR [FRAME]]
// FRAME is the live status frame's 103 digits (position 103, the CR, is added).
//   virdelo-screenshots --grab WINDOW FILE
// takes another program's window on this display instead (an X window id).

#include "core/formats.h"
#include "testsupport/parts.h"
#include "link/loggerlink.h"
#include "sim/loggermodel.h"
#include "testsupport/fakeserialport.h"
#include "data/statistics.h"
#include "windows/aboutwindow.h"
#include "windows/channelswindow.h"
#include "windows/statisticswindow.h"
#include "windows/chartwindow.h"
#include "windows/clockwindow.h"
#include "windows/datawindow.h"
#include "windows/helpwindow.h"
#include "widgets/channelplot.h"
#include "windows/mainwindow.h"
#include "widgets/colourbutton.h"
#include "widgets/rockerswitch.h"
#include "data/recordingstore.h"
#include "windows/printpreview.h"
#include "windows/ratewindow.h"
#include "windows/thermometerwindow.h"
#include "windows/shortcutswindow.h"
#include "windows/stringgrid.h"
#include "windows/stepdialog.h"
#include "windows/trendwindow.h"
#include "windows/alarmswindow.h"
#include "windows/windowset.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <cstdio>

static void save(QWidget *w, const QString &dir, const QString &name)
{
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    QCoreApplication::processEvents(); // queued redraws, such as the chart's
    w->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// The window made as large as a 1920 x 1080 screen, then as it was.
static void saveLarge(QWidget *w, const QString &dir, const QString &name)
{
    const QSize made = w->size();
    const bool shown = w->isVisible();
    w->show(); // a hidden window's controls hear of its size only once shown
    w->resize(1920, 1080);
    save(w, dir, name);
    w->resize(made);
    if (!shown)
        w->hide();
}

int main(int argc, char *argv[])
{
    // --grab WINDOW FILE: a picture of another program's window on this
    // display (the Windows build under wine), by its X window id.
    if (argc == 4 && qstrcmp(argv[1], "--grab") == 0) {
        QApplication app(argc, argv);
        QScreen *screen = QGuiApplication::primaryScreen();
        const QPixmap shot = screen ? screen->grabWindow(WId(QByteArray(argv[2]).toULongLong(nullptr, 0))) : QPixmap();
        return !shot.isNull() && shot.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pictures do not depend on what the user's settings remember.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(dir);

    applyApplicationFormats();
    auto *port = new FakeSerialPort;
    LoggerSession session(port);
    LoggerLink &link = session.link();
    WindowSet windows(session);
    // The live log it makes goes nowhere the user keeps files.
    QTemporaryDir archive;
    windows.setArchiveFolder(archive.path());
    windows.mainWindow()->setPortConfigured(true);
    windows.mainWindow()->onActivated(); // as at start: formats set, progress pie hidden

    save(windows.mainWindow(), dir, QStringLiteral("main-before-frame"));
    save(windows.thermometerWindow(), dir, QStringLiteral("thermometers-before-frame"));

    link.toggleConnection();
    LoggerModel model(QDateTime(QDate(2026, 12, 11), QTime(14, 30, 5)), 120, 4, 151);
    const QByteArray frame = argc > 2 ? QByteArray(argv[2]) + '\r' : model.liveFrame();
    port->feed(frame);
    save(windows.mainWindow(), dir, QStringLiteral("main-after-frame"));
    // Reached with Tab: a dotted frame on the focused control.
    windows.mainWindow()->show();
    windows.mainWindow()->activateWindow();
    QCoreApplication::processEvents();
    part<RockerSwitch>(windows.mainWindow(), "connectSwitch")->setFocus(Qt::TabFocusReason);
    save(windows.mainWindow(), dir, QStringLiteral("main-keyboard-focus"));
    part<ColourButton>(windows.mainWindow(), "downloadButton")->setFocus(Qt::TabFocusReason);
    save(windows.mainWindow(), dir, QStringLiteral("main-keyboard-focus-button"));
    windows.mainWindow()->hide();
    // The logger goes quiet: the main window says since when.
    if (auto *silence = session.findChild<QTimer *>(QStringLiteral("silenceTimer"))) {
        silence->start(0);
        QEventLoop quiet;
        QTimer::singleShot(50, &quiet, &QEventLoop::quit);
        quiet.exec();
        save(windows.mainWindow(), dir, QStringLiteral("main-silent"));
        silence->stop();
        port->feed(frame);
    }
    save(windows.thermometerWindow(), dir, QStringLiteral("thermometers-after-frame"));
    // Channels in alarm, in the main window's band for them.
    windows.mainWindow()->showAlarmStates("1A;5B;12O");
    save(windows.mainWindow(), dir, QStringLiteral("main-alarm"));
    windows.mainWindow()->showAlarmStates(QByteArray());
    {
        // The main window's context menu: what it offers beside its controls.
        QMenu menu;
        menu.addActions(windows.mainWindow()->actions());
        menu.adjustSize();
        save(&menu, dir, QStringLiteral("main-context-menu"));
    }
    save(windows.aboutWindow(), dir, QStringLiteral("about"));
    save(windows.helpWindow(), dir, QStringLiteral("help"));
    windows.session().current().setDump(QString::fromLatin1(model.dump(false)) + QLatin1Char('A'));
    windows.dataWindow()->rebuild();
    save(windows.dataWindow(), dir, QStringLiteral("data"));
    // "GUARDAR" reached with Tab from the grid.
    windows.dataWindow()->show();
    windows.dataWindow()->activateWindow();
    QCoreApplication::processEvents();
    part<QToolButton>(windows.dataWindow(), "saveButton")->setFocus(Qt::TabFocusReason);
    save(windows.dataWindow(), dir, QStringLiteral("data-keyboard-focus"));
    windows.dataWindow()->hide();
    saveLarge(windows.dataWindow(), dir, QStringLiteral("data-large"));
    save(windows.rateWindow(), dir, QStringLiteral("rate"));
    save(windows.clockWindow(), dir, QStringLiteral("clock"));

    // The chart after a full memory's download: whole, zoomed, with channels hidden.
    LoggerModel fullMemory(QDateTime(QDate(2026, 12, 11), QTime(14, 30, 5)), 2000, 4, 151);
    DataWindow *data = windows.dataWindow();
    windows.session().current().setDump(QString::fromLatin1(fullMemory.dump(false)) + QLatin1Char('A'));
    data->rebuild();
    ChartWindow *chart = windows.chartWindow();
    chart->setSource(data->cells(), data->recording());
    chart->rebuild();
    save(chart, dir, QStringLiteral("chart"));
    saveLarge(chart, dir, QStringLiteral("chart-large"));
    for (int k : {2, 5, 9, 12, 13, 16})
        chart->channelCheck(k)->setChecked(false);
    save(chart, dir, QStringLiteral("chart-channels-hidden"));
    part<ChannelPlot>(chart, "chart")->zoomTo(QCPRange(400, 700), QCPRange(1200, 2600));
    save(chart, dir, QStringLiteral("chart-zoomed"));
    part<ChannelPlot>(chart, "chart")->undoZoom();
    for (int k = 1; k <= 16; ++k)
        chart->channelCheck(k)->setChecked(true);
    // The channels' settings, one channel converted, and the statistics of
    // the full memory with them.
    ChannelSettings channels = defaultChannelSettings();
    channels[0].name = QStringLiteral("horno");
    channels[0].conversion.kind = ChannelConversion::Kind::Lm35;
    channels[1].name = QStringLiteral("mufla");
    channels[1].conversion.kind = ChannelConversion::Kind::Thermocouple;
    channels[1].conversion.gain = 12.5;
    channels[1].conversion.coldJunctionChannel = 1;
    windows.channelsWindow()->showSettings(channels);
    windows.channelsWindow()->adjustSize();
    save(windows.channelsWindow(), dir, QStringLiteral("channels"));
    const RecordingStatistics statistics = statisticsOf(data->recording(), 1, data->recording().sampleCount(), &channels);
    windows.statisticsWindow()->showTable(statisticsTable(statistics, data->recording(), channels),
                                          QStringLiteral("Muestras 1 a 2000"));
    save(windows.statisticsWindow(), dir, QStringLiteral("statistics"));

    // The views beside the specified one: dates along X, channel 1 in °C
    // (the rest stay in mV, so the Y title says "valor"), then channel 1 alone.
    chart->setChannelSettings(channels);
    chart->setDateAxis(true);
    chart->setConvertedUnits(true);
    save(chart, dir, QStringLiteral("chart-dates-units"));
    for (int k = 2; k <= 16; ++k)
        chart->channelCheck(k)->setChecked(false);
    save(chart, dir, QStringLiteral("chart-dates-one-unit"));
    {
        // The chart as "Guardar imagen PNG..." writes it: with its legend.
        struct Into : Dialogs {
            QString path;
            QString askFile(QWidget *, const FileQuestion &) override { return path; }
        };
        auto into = std::make_shared<Into>();
        into->path = dir + QStringLiteral("/chart-saved.png");
        chart->setDialogs(into);
        for (int k : {2, 3, 4})
            chart->channelCheck(k)->setChecked(true);
        part<QAction>(chart, "savePictureAction")->trigger();
        std::printf("%s\n", qPrintable(into->path));
        chart->setDialogs(std::make_shared<Dialogs>());
    }
    {
        // The test report's question as the user meets it, then the report
        // itself with what was typed.
        ReportDetails details{QStringLiteral("Ana Pérez"), QStringLiteral("Probeta 7"),
                              QStringLiteral("Rampa hasta 850 °C, dos horas.")};
        QTimer::singleShot(0, qApp, [dir] {
            if (QWidget *ask = QApplication::activeModalWidget()) {
                save(ask, dir, QStringLiteral("report-question"));
                ask->close();
            }
        });
        Dialogs().askReportDetails(windows.dataWindow(), details);
        struct Typed : Dialogs {
            QString path;
            ReportDetails details;
            QString askFile(QWidget *, const FileQuestion &) override { return path; }
            bool askReportDetails(QWidget *, ReportDetails &d) override
            {
                d = details;
                return true;
            }
        };
        auto typed = std::make_shared<Typed>();
        typed->path = dir + QStringLiteral("/report.pdf");
        typed->details = details;
        windows.setDialogs(typed);
        part<QAction>(windows.dataWindow(), "reportAction")->trigger();
        std::printf("%s\n", qPrintable(typed->path));
        windows.setDialogs(std::make_shared<Dialogs>());
    }
    for (int k = 2; k <= 16; ++k)
        chart->channelCheck(k)->setChecked(true);
    chart->setDateAxis(false);
    chart->setConvertedUnits(false);
    chart->setChannelSettings(defaultChannelSettings());

    {
        // The live trend after two hours of frames, one a second, with a gap
        // where the link was down; at its default span, at ten minutes with
        // channel 1 in °C, over all of it, and zoomed into a quarter hour.
        TrendWindow *trend = windows.trendWindow();
        // Slow waves, a different one per channel, with a little noise.
        const auto readingsAt = [](int s) {
            ChannelReadings r{};
            for (int k = 0; k < kChannelCount; ++k)
                r[size_t(k)] = int(600 + 150 * k + 120 * std::sin(s / (300.0 + 40 * k)) + (s * (k + 3)) % 17);
            return r;
        };
        // After the live frame it was shown above, on the next whole minute.
        const qint64 start = (QDateTime::currentMSecsSinceEpoch() / 60000 + 1) * 60000;
        for (int s = 0; s < 2 * 3600; ++s) {
            if (s > 2400 && s < 2700)
                continue;
            trend->addFrame(start + s * 1000LL, readingsAt(s));
        }
        trend->show();
        trend->refresh();
        save(trend, dir, QStringLiteral("trend"));
        trend->setChannelSettings(channels);
        trend->setSpan(TrendWindow::Span::TenMinutes);
        save(trend, dir, QStringLiteral("trend-ten-minutes"));
        trend->setChannelSettings(defaultChannelSettings());
        trend->setSpan(TrendWindow::Span::All);
        save(trend, dir, QStringLiteral("trend-all"));
        auto *plot = part<ChannelPlot>(trend, "chart");
        const double from = start / 1000.0 + 3000;
        plot->zoomTo(QCPRange(from, from + 900), QCPRange(500, 1500));
        trend->setPaused(true);
        save(trend, dir, QStringLiteral("trend-zoomed-paused"));
        trend->setPaused(false);
        trend->follow();
        saveLarge(trend, dir, QStringLiteral("trend-large"));

        // Channel 1 with limits, its spans in alarm marked, over the last hour.
        ChannelSettings limited = defaultChannelSettings();
        limited[0].alarm.high = 700;
        limited[0].alarm.low = 500;
        limited[0].alarm.hysteresis = 10;
        AlarmMonitor monitor;
        monitor.setChannels(limited);
        QList<AlarmChange> changes;
        for (int s = 0; s < 2 * 3600; ++s) {
            if (s > 2400 && s < 2700)
                continue;
            const ChannelReadings r = readingsAt(s);
            monitor.check(start + s * 1000LL, r, channelValues(limited, r), changes);
        }
        trend->setChannelSettings(limited);
        for (const AlarmChange &c : std::as_const(changes))
            trend->showAlarmChange(c);
        trend->setSpan(TrendWindow::Span::Hour);
        for (int k = 3; k <= 16; ++k)
            trend->channelCheck(k)->setChecked(false);
        save(trend, dir, QStringLiteral("trend-alarms"));
        for (int k = 3; k <= 16; ++k)
            trend->channelCheck(k)->setChecked(true);
        trend->setChannelSettings(defaultChannelSettings());

        // A logger's store of a month at a frame a minute, with a day's
        // gap, opened in a trend of its own; and the bar of a large
        // recording read the first time.
        {
            const QString storePath = dir + QStringLiteral("/") + LoggerSession::storeFileName(QStringLiteral("/dev/ttyUSB0"));
            QFile::remove(storePath);
            {
                RecordingStore store;
                if (!store.open(storePath, true)) {
                    for (int m = 0; m < 30 * 24 * 60; ++m) {
                        if (m > 12 * 24 * 60 && m < 13 * 24 * 60)
                            continue;
                        StoredFrame f;
                        f.pcMs = start - 30LL * 86'400'000 + m * 60'000LL;
                        f.readings = readingsAt(m * 7);
                        store.append(f);
                    }
                }
            }
            if (TrendWindow *month = windows.openTrendFile(storePath)) {
                save(month, dir, QStringLiteral("trend-store-month"));
                // What it offers for the span it shows, and the bar of an export.
                QMenu offered;
                offered.addActions(month->actions());
                offered.adjustSize();
                save(&offered, dir, QStringLiteral("trend-store-menu"));
                StepDialog exporting(month, QStringLiteral("export"), QStringLiteral("Exportar CSV"));
                exporting.setLabelText(QStringLiteral("Exportando 41760 lecturas a \"mes.csv\"..."));
                exporting.setValue(640);
                exporting.show();
                save(&exporting, dir, QStringLiteral("export-progress"));
                month->close();
            }
            StepDialog bar(nullptr, QStringLiteral("import"), QStringLiteral("Abrir grabación en vivo"));
            bar.setLabelText(QStringLiteral("Leyendo \"en-vivo-2026-12-01-080000.csv\" por primera vez..."));
            bar.setValue(420);
            bar.show();
            save(&bar, dir, QStringLiteral("import-progress"));
        }

        // The alarms window with those changes.
        // and an alarm acknowledged ("Reconocer").
        QList<AlarmChange> shown = changes.mid(0, 11);
        AlarmChange seen = shown.last();
        seen.was = seen.state;
        seen.acknowledged = true;
        seen.ms += 20'000;
        shown << seen;
        windows.alarmsWindow()->showHistory(shown, limited);
        windows.alarmsWindow()->showStates(monitor.states());
        save(windows.alarmsWindow(), dir, QStringLiteral("alarms"));
        trend->hide();
    }

    // F1: every shortcut, as the windows hold them.
    part<QAction>(windows.mainWindow(), "shortcutsAction")->trigger();
    if (auto *list = windows.mainWindow()->findChild<ShortcutsWindow *>()) {
        save(list, dir, QStringLiteral("shortcuts"));
        list->close();
    }

    PrintPreview preview(part<ChannelPlot>(chart, "chart"), chart);
    preview.resize(900, 620);
    preview.show(); // the page is drawn once the preview is on screen
    QCoreApplication::processEvents();
    save(&preview, dir, QStringLiteral("print-preview"));
    preview.hide();

    // A download cut short while the archive cannot be written: a file
    // stands where its folder should be.
    QFile blocker(dir + QStringLiteral("/ocupado"));
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    windows.setArchiveFolder(blocker.fileName() + QStringLiteral("/descargas"));
    // Where the bytes go instead: named in the question, removed afterwards.
    const QString rescue = dir + QStringLiteral("/rescate");
    windows.session().setFallbackFolders({rescue});
    link.requestDownload(false);
    QEventLoop gap;
    QTimer::singleShot(LoggerLink::kRequestGapMs + 100, &gap, &QEventLoop::quit);
    gap.exec();
    port->feed(model.dump(false).left(1500));
    QTimer poll;
    int step = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && step == 0) {
            save(box, dir, QStringLiteral("keep-partial-question"));
            step = 1;
            box->buttons().constLast()->click(); // "Ver en la ventana de datos"
        } else if (modal == windows.dataWindow() && step == 1) {
            save(modal, dir, QStringLiteral("keep-partial-shown"));
            step = 2;
            modal->close();
        }
    });
    poll.start(50);
    link.toggleConnection(); // the connect switch: the download is cut short
    // The question comes once the switch's handler is over.
    QEventLoop asked;
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, &asked, [&] {
        if (step == 2)
            asked.quit();
    });
    done.start(50);
    QTimer::singleShot(10000, &asked, &QEventLoop::quit);
    asked.exec();
    QFile::remove(blocker.fileName());
    QDir(rescue).removeRecursively();

    // Last, as it changes the grid for what would follow: columns dragged by
    // their headings (the time before the date, CH1 after CH4), scrolled down.
    windows.session().current().setDump(QString::fromLatin1(fullMemory.dump(false)) + QLatin1Char('A'));
    data->rebuild();
    auto *grid = part<StringGrid>(data, "grid");
    grid->moveColumn(2, 1);
    grid->moveColumn(3, 6);
    grid->scrollTo(grid->model()->index(1000, 0), QAbstractItemView::PositionAtTop);
    save(data, dir, QStringLiteral("data-dragged-columns"));
    return 0;
}
