// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/windowset.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/formats.h"
#include "data/export.h"
#include "data/livelogimport.h"
#include "data/statistics.h"
#include "data/storeexport.h"
#include "data/testreport.h"
#include "windows/aboutwindow.h"
#include "widgets/placement.h"
#include "windows/alarmswindow.h"
#include "windows/shortcutswindow.h"
#include "windows/channelswindow.h"
#include "windows/chartwindow.h"
#include "windows/clockwindow.h"
#include "windows/datawindow.h"
#include "windows/helpwindow.h"
#include "windows/mainwindow.h"
#include "windows/ratewindow.h"
#include "windows/rememberedplace.h"
#include "windows/statisticswindow.h"
#include "windows/testreportpdf.h"
#include "windows/thermometerwindow.h"
#include "windows/trayalarms.h"
#include "windows/trendwindow.h"
#include "windows/stepdialog.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {
void bringUp(QWidget *window)
{
    // Shown, raised and activated, so a window already open comes to the front instead of staying
    // behind others.
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void WindowSet::prepareDisplay()
{
    // A value the user already set is kept; otherwise Qt's xcb platform is told not to use the MIT
    // shared-memory extension.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

WindowSet::WindowSet(LoggerSession &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    // Each window is owned here; the channels and statistics windows are children of the main one,
    // which is why the destructor resets them first.
    m_main = std::make_unique<MainWindow>(m_session);
    m_about = std::make_unique<AboutWindow>();
    m_help = std::make_unique<HelpWindow>();
    m_data = std::make_unique<DataWindow>(m_session.current());
    m_chart = std::make_unique<ChartWindow>();
    m_rate = std::make_unique<RateWindow>(m_session);
    m_clock = std::make_unique<ClockWindow>();
    m_thermometers = std::make_unique<ThermometerWindow>();
    m_channelsWindow = std::make_unique<ChannelsWindow>(m_main.get());
    m_statistics = std::make_unique<StatisticsWindow>(m_main.get());
    m_trend = std::make_unique<TrendWindow>();
    m_alarmsWindow = std::make_unique<AlarmsWindow>();
    // The filter sees the events of every object in the application, not only these windows.
    QCoreApplication::instance()->installEventFilter(&m_keyboardMenu);
    rememberPlace(m_channelsWindow.get());
    rememberPlace(m_alarmsWindow.get());
    rememberPlace(m_statistics.get());
    // Settings are applied before wiring, so every window starts with the session's channels.
    applyChannelSettings();
    wire();
}

void WindowSet::setDialogs(std::shared_ptr<Dialogs> dialogs)
{
    // The data and chart windows share the same dialogs; m_dialogs keeps them for the questions
    // asked here.
    m_dialogs = dialogs;
    m_data->setDialogs(dialogs);
    m_chart->setDialogs(std::move(dialogs));
}

WindowSet::~WindowSet()
{
    // In the reverse order of creation.
    m_alarmsWindow.reset();
    m_statistics.reset();
    m_trend.reset();
    m_channelsWindow.reset();
    m_thermometers.reset();
    m_clock.reset();
    m_rate.reset();
    m_chart.reset();
    m_data.reset();
    m_help.reset();
    m_about.reset();
    // The main window goes last: resetting it first would delete its child windows still held by
    // the pointers above, which would then delete them again; the trends it parents go with it.
    m_main.reset();
}

void WindowSet::wire()
{
    MainWindow *main = m_main.get();
    ThermometerWindow *thermometers = m_thermometers.get();

    // Each receiver is the connection's context, so the connection ends with that window.
    connect(main, &MainWindow::thermometersRequested, thermometers, [thermometers] { bringUp(thermometers); });
    connect(main, &MainWindow::clockWindowRequested, m_clock.get(), [this] { bringUp(m_clock.get()); });
    // These windows open modally, through exec.
    connect(main, &MainWindow::rateWindowRequested, m_rate.get(), [this] { m_rate->exec(); });
    connect(main, &MainWindow::helpRequested, m_help.get(), [this] { m_help->exec(); });
    connect(main, &MainWindow::aboutRequested, m_about.get(), [this] { m_about->exec(); });
    connect(main, &MainWindow::dataRequested, m_data.get(), [this] { m_data->exec(); });

    // Every activation of the thermometer window stands it against the main
    // window's left edge, after moving the main window right.
    connect(thermometers, &ThermometerWindow::activated, main, [main, thermometers] {
        main->otherWindowActivated();
        // Queued, so the placing runs after the activation is handled and the main window has
        // moved right.
        QMetaObject::invokeMethod(
            thermometers,
            [main, thermometers] {
                main->onThermometersShown();
                thermometers->placeLeftOf(main->x());
            },
            Qt::QueuedConnection);
    });
    connect(thermometers, &ThermometerWindow::closed, main, &MainWindow::onThermometersClosed);
    connect(m_clock.get(), &ClockWindow::activated, main, &MainWindow::otherWindowActivated);
    connect(m_clock.get(), &ClockWindow::clockSettingRequested, main, [this, main] {
        m_session.requestClockSetting();
        // After asking the session to set the clock, the main window is marked as having its port
        // configured.
        main->setPortConfigured(true);
    });

    connect(&m_session, &LoggerSession::liveFrame, thermometers, &ThermometerWindow::showFrame);
    // Never told inside a receive event: the line goes on being read while
    // the box is open.
    connect(&m_session, &LoggerSession::problem, this, [](const Problem &problem) { reportError(problem); });
    connect(&m_session, &LoggerSession::downloadEnded, this, &WindowSet::showDownload);
    // The trend draws the session's own history, which outlives it; liveReadings only asks it to
    // draw again.
    m_trend->showHistory(&m_session.liveHistory());
    connect(&m_session, &LoggerSession::liveReadings, m_trend.get(), &TrendWindow::historyGrew);
    connect(&m_session, &LoggerSession::channelSettingsChanged, this, &WindowSet::applyChannelSettings);
    connect(m_data.get(), &DataWindow::chartRequested, this, &WindowSet::openChart);
    connect(main, &MainWindow::openFileRequested, this, [this](const QString &path) {
        // An empty path from the main window means the user is to be asked for one.
        if (path.isEmpty())
            askAndOpenFile();
        else
            openFile(path);
    });
    connect(m_data.get(), &DataWindow::openRequested, this, &WindowSet::askAndOpenFile);
    connect(main, &MainWindow::channelsRequested, this, &WindowSet::editChannels);

    // The live readings on disk while connected, one file per connection.
    main->showLiveLog(m_session.logsLive());
    connect(main, &MainWindow::liveLogToggled, &m_session, &LoggerSession::setLogsLive);
    connect(main, &MainWindow::trendRequested, this, [this] { bringUp(m_trend.get()); });
    connect(m_trend.get(), &TrendWindow::openRecordingRequested, this, [this] { askAndOpenTrendFile(m_trend.get()); });
    connect(m_chart.get(), &ChartWindow::channelsRequested, this, &WindowSet::editChannels);
    connect(m_data.get(), &DataWindow::statisticsRequested, this,
            [this] { showStatistics(1, m_session.current().shown().sampleCount()); });
    connect(m_chart.get(), &ChartWindow::statisticsRequested, this, &WindowSet::showStatistics);
    connect(m_data.get(), &DataWindow::reportRequested, this, [this] {
        // From the data window the report charts the grid as it is now (false); from the chart,
        // the chart as shown, over its samples first to last.
        runGuarded([this] { writeReport(m_data.get(), 1, m_session.current().shown().sampleCount(), false); });
    });
    connect(m_chart.get(), &ChartWindow::reportRequested, this, [this](int first, int last) {
        runGuarded([this, first, last] { writeReport(m_chart.get(), first, last, true); });
    });

    // The alarms: on the main window while they last, listed in their window,
    // which comes forward when the desktop cannot be told.
    connect(main, &MainWindow::alarmsRequested, this, [this] {
        // Asked for by the user, the window clears the no-activation flag an unasked forward left,
        // so it takes the keyboard.
        m_alarmsWindow->setAttribute(Qt::WA_ShowWithoutActivating, false);
        bringUp(m_alarmsWindow.get());
    });
    connect(&m_session, &LoggerSession::alarmChanged, this, [this](const AlarmChange &change) {
        // Every alarm change reaches the list, both state displays and the live trend's bands.
        m_alarmsWindow->addChange(change, m_session.channelSettings());
        m_alarmsWindow->showStates(m_session.alarms().states());
        m_main->showAlarmStates(alarmStatesText(m_session.alarms().states()));
        m_trend->showAlarmChange(change);
    });
    connect(&m_session, &LoggerSession::alarmAcknowledged, this, [this](const AlarmChange &acknowledgement) {
        m_alarmsWindow->addChange(acknowledgement, m_session.channelSettings());
    });
    connect(m_alarmsWindow.get(), &AlarmsWindow::acknowledgeRequested, this, [this] { m_session.acknowledgeAlarms(); });
#ifdef Q_OS_WIN
    // Windows has no notification service on a bus: the notification area.
    auto *tray = new TrayAlarms(this);
    // The session's hook returns the tray's result: false where there is no notification area.
    m_session.setDesktopShow([this, tray](const AlarmChange &change, const QString &summary, const QString &body) {
        return tray->show(m_session.loggerName(), change, summary, body);
    });
    connect(tray, &TrayAlarms::acknowledgeRequested, &m_session, &LoggerSession::acknowledgeAlarms);
#endif
    // Without a notification service: the alarms window in view, at most
    // once a minute, and without the keyboard, which stays with whatever
    // window the user is typing in. Asked for ("Alarmas"), it takes it.
    connect(&m_session, &LoggerSession::alarmUntold, this, [this](const AlarmChange &change) {
        // While unattended nothing comes forward; otherwise a change less than
        // AlarmNotifier::kPerChannelMs after the last forwarded one, kept in m_alarmsForwardMs, is
        // ignored.
        if (m_unattended || change.ms - m_alarmsForwardMs < AlarmNotifier::kPerChannelMs)
            return;
        m_alarmsForwardMs = change.ms;
        QWidget *w = m_alarmsWindow.get();
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
        w->raise();
    });

    // F1, and an entry in the context menus: every shortcut, listed.
    for (const auto &[name, window] : shortcutWindows()) {
        // Each window gets its own F1 action, with the same text and object name.
        QAction *list = addWindowAction(window, QStringLiteral("Atajos de teclado"), "shortcutsAction", QKeySequence(Qt::Key_F1));
        // A structured binding cannot be captured before C++20 (clang refuses it).
        connect(list, &QAction::triggered, this, [this, w = window] { showShortcuts(w); });
        // The data window's grid gets the same entry in its own menu.
        if (window == m_data.get())
            m_data->addToGridMenu(list);
    }
}

QList<QPair<QString, QWidget *>> WindowSet::shortcutWindows() const
{
    return {{QStringLiteral("Principal"), m_main.get()},         {QStringLiteral("Datos"), m_data.get()},
            {QStringLiteral("Gráfico"), m_chart.get()},          {QStringLiteral("Tendencia"), m_trend.get()},
            {QStringLiteral("Canales"), m_channelsWindow.get()}, {QStringLiteral("Estadísticas"), m_statistics.get()},
            {QStringLiteral("Alarmas"), m_alarmsWindow.get()}};
}

void WindowSet::showShortcuts(QWidget *over)
{
    // Over the window it was asked from, which may be modal itself.
    auto *list = new ShortcutsWindow(over);
    // Deletes itself when closed, and open() returns at once instead of running its own loop as
    // exec would.
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->listShortcutsOf(shortcutWindows());
    list->open();
}

void WindowSet::showDownload(const DownloadOutcome &outcome)
{
    // Three outcomes: the data shown at once, an end with only a message, or a cut-short download
    // whose data need a choice.
    if (outcome.shownAtOnce()) {
        // The data window opens all the same: the data are in it. Told after
        // what the download's steps raised, and outside the receive event.
        if (const QString message = outcome.message(); !message.isEmpty())
            reportErrorLater(Problem::said(message), this);
        // Once the receive event that finished the download is over: the
        // line goes on being read while the window is open.
        QMetaObject::invokeMethod(this, [this] { m_data->exec(); }, Qt::QueuedConnection);
        return;
    }
    // When unattended the error sink is the log (see closeOnSignal), so the message is reported at
    // once instead of later.
    if (!outcome.needsChoice()) {
        // Outside the receive event that cut it short (the ceiling, a lost
        // line), so the box stops nothing; at once when ending, to the log.
        if (m_unattended)
            reportError(Problem::said(outcome.message()));
        else
            reportErrorLater(Problem::said(outcome.message()), this);
        return;
    }
    // Asked after the receive event or the close that raised it is over;
    // ending now, there is no after: the log says where it stays.
    if (m_unattended)
        askWhatToKeep(outcome);
    else
        QMetaObject::invokeMethod(this, [this, outcome] { askWhatToKeep(outcome); }, Qt::QueuedConnection);
}

// Called directly when unattended, since a queued call might not run before the end; it then
// leaves the download unchosen at once.
void WindowSet::askWhatToKeep(DownloadOutcome outcome)
{
    const QString name = outcome.keptFileName();
    QString message = outcome.message();
    // The loop ends only when the download is shown, saved or left unchosen; a failure or a
    // cancelled file choice asks the question again.
    for (;;) {
        if (m_unattended) {
            // Nobody is there to choose: the log says where it stays.
            m_session.leaveUnchosen(outcome);
            return;
        }
        if (m_dialogs->askKeepEndedEarly(m_main.get(), message) == Dialogs::KeepChoice::Show) {
            // m_unattended is checked again after every question, since it may be set while a
            // question is open; continue leads to the first check, which leaves the download
            // unchosen.
            if (m_unattended)
                continue;
            if (const Outcome<SavedFile> file = m_session.openKeptDownload(outcome); !file) {
                // A failed opening asks the question again, now with the failure's message.
                message = file.problem().message;
                continue;
            }
            m_data->exec();
            return;
        }
        if (m_unattended)
            continue;
        const QString path = m_dialogs->askFile(m_main.get(), {FileQuestion::Kind::Save, "partialDialog",
                                                               QStringLiteral("Guardar la descarga interrumpida"),
                                                               {QStringLiteral("Descargas (*.txt)")},
                                                               QStringLiteral("txt"), {}, name});
        if (path.isEmpty())
            continue; // back to the question: the data are not in the archive
        // A failed save also asks again with its message; a successful one ends the loop.
        const Problem failed = m_session.saveCopy(outcome, path);
        if (!failed)
            return;
        message = failed.message;
    }
}

void WindowSet::closeOnSignal()
{
    // Set before the main window closes, so downloads ended by the close are not asked about and
    // errors go to the log.
    m_unattended = true;
    setErrorSink(nullptr); // to the log
    m_main->close();
}

void WindowSet::askAndOpenFile()
{
    runGuarded([this] {
        // No file is opened while a download runs; the refusal is reported instead.
        if (const Problem refused = m_session.refuseWhileDownloading())
            return reportError(refused);
        const QString folder = m_session.archiveFolder();
        // The archive folder is made if missing, so the dialog can start in it.
        QDir().mkpath(folder);
        const QString path = m_dialogs->askFile(
            m_main.get(), {FileQuestion::Kind::Open, "openDialog", QStringLiteral("Abrir descarga o archivo"),
                           {QStringLiteral("Descargas y archivos de datos (*.txt *.csv)"),
                            QStringLiteral("Todos los archivos (*)")},
                           {}, folder, {}});
        if (!path.isEmpty())
            openFile(path);
    });
}

void WindowSet::openFile(const QString &path)
{
    runGuarded([this, path] {
        // Past what the grid holds: read into its store and drawn.
        if (LiveLogImport::wanted(path))
            return openLargeLiveLog(path);
        showOpened(m_session.openSavedFile(path));
    });
}

void WindowSet::showOpened(const Outcome<SavedFile> &file)
{
    if (!file)
        return reportError(file.problem());
    // Damage is reported, but the file is still shown.
    if (file->damage)
        reportError(file->damage);
    // A visible data window is already in its own exec loop, so it is rebuilt rather than run a
    // second time.
    if (m_data->isVisible())
        m_data->rebuild(); // opened from the data window itself
    else
        m_data->exec();
}

void WindowSet::openChart()
{
    // The chart takes the grid's current cells, so edits made there are charted.
    m_chart->setSource(m_data->cells(), m_session.current().shown());
    m_chart->exec();
}

void WindowSet::applyChannelSettings()
{
    const ChannelSettings &channels = m_session.channelSettings();
    m_data->setChannelSettings(channels);
    m_thermometers->setChannelSettings(channels);
    m_chart->setChannelSettings(channels);
    m_trend->setChannelSettings(channels);
    // New limits: nothing is in alarm until the next frame says so.
    m_alarmsWindow->showStates(m_session.alarms().states());
    m_main->showAlarmStates(alarmStatesText(m_session.alarms().states()));
    // And the recordings opened in trends of their own (the main window's children).
    for (TrendWindow *opened : m_main->findChildren<TrendWindow *>(QString(), Qt::FindDirectChildrenOnly))
        opened->setChannelSettings(channels);
}

void WindowSet::editChannels()
{
    m_channelsWindow->showSettings(m_session.channelSettings());
    if (m_channelsWindow->exec() != QDialog::Accepted)
        return;
    QList<Problem> problems;
    // What settings() returns is accepted, and the problems it listed are reported together in one
    // box.
    m_session.acceptChannelSettings(m_channelsWindow->settings(&problems));
    if (!problems.isEmpty())
        reportError(problemsTogether(problems));
}

namespace {
QString statisticsSpanText(const Recording &recording, int first, int last)
{
    // last is cut to the sample count and never below first - 1, an empty span: with 100 samples,
    // 10 to 150 becomes 10 to 100, and 10 to 5 becomes 10 to 9.
    last = qMax(first - 1, qMin(last, recording.sampleCount()));
    QString span = QStringLiteral("Muestras %1 a %2 de %3").arg(first).arg(last).arg(recording.sampleCount());
    // The times of the samples counted (rows from 1, times from 0).
    const QString times = timeSpanText(recording, first - 1, last - 1);
    if (!times.isEmpty())
        span += QStringLiteral(" (%1)").arg(times);
    return span;
}
} // namespace

void WindowSet::showStatistics(int first, int last)
{
    const Recording &recording = m_session.current().shown();
    const ChannelSettings &channels = m_session.channelSettings();
    const RecordingStatistics statistics = statisticsOf(recording, first, last, &channels);
    m_statistics->showTable(statisticsTable(statistics, recording, channels), statisticsSpanText(recording, first, last));
    m_statistics->exec();
}

void WindowSet::writeReport(QWidget *over, int first, int last, bool chartAsShown)
{
    // The last details fill the form; they are remembered once accepted, before the file question,
    // so cancelling that question still keeps them.
    ReportDetails details = rememberedReportDetails();
    if (!m_dialogs->askReportDetails(over, details))
        return;
    rememberReportDetails(details);
    const QString path = m_dialogs->askFile(over, {FileQuestion::Kind::Save, "reportDialog",
                                                           QStringLiteral("Guardar informe de ensayo"),
                                                           {QStringLiteral("PDF (*.pdf)")}, QStringLiteral("pdf"), {}, {}});
    if (path.isEmpty())
        return;
    const Recording &recording = m_session.current().shown();
    const ChannelSettings &channels = m_session.channelSettings();
    const QDateTime made = QDateTime::currentDateTime();
    TestReportPages pages;
    pages.title = details.sample.isEmpty() ? QStringLiteral("Informe de ensayo")
                                           : QStringLiteral("Informe de ensayo: ") + details.sample;
    pages.summary = reportSummary(recording, details, made);
    pages.notes = details.notes;
    pages.channels = channelSetupTable(channels);
    pages.statistics = statisticsTable(statisticsOf(recording, first, last, &channels), recording, channels);
    pages.statisticsSpan = statisticsSpanText(recording, first, last);
    pages.made = formatDate(made.date()) + QLatin1Char(' ') + formatTime(made.time());
    // From the data window, as "GRAFICAR" would chart the grid now.
    if (!chartAsShown)
        m_chart->setSource(m_data->cells(), recording);
    // The PDF is drawn into memory and written to the file only after drawing succeeded, so a
    // failed drawing never writes the chosen file.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    try {
        // The chart window paints its chart into the page's target rectangle, as shown or from the
        // grid.
        drawn = writeTestReportPdf(&buffer, pages, [this, chartAsShown](QCPPainter &painter, const QRectF &target) {
            m_chart->paintForReport(painter, target, chartAsShown);
        });
    } catch (const AppError &e) {
        return reportError(e.problem()); // a grid cell that is no number: no report
    }
    if (!drawn)
        return reportError(
            Problem::onFile(QStringLiteral("No se pudo escribir"), path, QStringLiteral("no se pudo dibujar el PDF")));
    if (const Problem failed = writeAdditionFile(path, pdf))
        reportError(failed);
}

void WindowSet::askAndOpenTrendFile(QWidget *parent)
{
    runGuarded([this, parent] {
        const QString folder = m_session.archiveFolder();
        QDir().mkpath(folder);
        const QString path = m_dialogs->askFile(
            parent, {FileQuestion::Kind::Open, "openRecordingDialog", QStringLiteral("Abrir grabación en vivo"),
                     {QStringLiteral("Grabaciones en vivo (en-vivo-*.csv registrador-*.sqlite)"),
                      QStringLiteral("Todos los archivos (*)")},
                     {}, folder, {}});
        if (!path.isEmpty())
            openTrendFile(path);
    });
}

void WindowSet::openLargeLiveLog(const QString &csvPath)
{
    // Shared by the step callbacks, so the import lives as long as the dialog holds any of them.
    auto import = std::make_shared<LiveLogImport>();
    if (const Problem failed = import->begin(csvPath))
        return reportError(failed);
    auto *dialog = new StepDialog(m_main.get(), QStringLiteral("import"), QStringLiteral("Abrir grabación en vivo"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QString store = import->storePath();
    connect(dialog, &StepDialog::completed, this, [this, dialog, store, csvPath] {
        // On completion the finished store is opened as a trend, titled with the CSV's name rather
        // than the store's.
        dialog->close();
        openTrendFile(store, csvPath);
    });
    // Progress is bytes read over bytes total, the divisor at least 1, so an empty file gives 0
    // rather than a division by zero.
    connectSteps(dialog);
    // What was read stays in the store when cancelled: the next opening goes on from there.
    dialog->start(QStringLiteral("Leyendo \"%1\" por primera vez...").arg(QFileInfo(csvPath).fileName()),
                  {[import] { return import->step(); }, [import] { return import->done(); },
                   [import] { return double(import->bytesRead()) / double(std::max<qint64>(1, import->bytesTotal())); },
                   [import] { import->finish(); }});
}

void WindowSet::exportStoreSpan(TrendWindow *trend, const QString &storePath, StoreExport::Form form)
{
    // Each form asks its own file question, whose title also titles the progress dialog.
    const FileQuestion question = form == StoreExport::Form::LiveLog      ? csvQuestion()
                                  : form == StoreExport::Form::SpanishCsv ? spanishCsvQuestion()
                                                                          : excelQuestion();
    const QString path = m_dialogs->askFile(trend, question);
    if (path.isEmpty())
        return;
    // The span is taken once, when exporting begins; scrolling the trend afterwards changes
    // nothing.
    const auto [fromMs, toMs] = trend->shownSpanMs();
    auto exporting = std::make_shared<StoreExport>();
    if (const Problem failed = exporting->begin(storePath, fromMs, toMs, form, m_session.channelSettings(), path))
        return reportError(failed);
    auto *dialog = new StepDialog(trend, QStringLiteral("export"), question.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Completion and cancellation both just close the dialog, which then deletes itself.
    connect(dialog, &StepDialog::completed, dialog, &QWidget::close);
    connectSteps(dialog);
    // The file chosen stays as it was when cancelled.
    dialog->start(QStringLiteral("Exportando %1 lecturas a \"%2\"...")
                      .arg(exporting->framesTotal())
                      .arg(QFileInfo(path).fileName()),
                  {[exporting] { return exporting->step(); }, [exporting] { return exporting->done(); },
                   [exporting] {
                       return double(exporting->framesWritten()) / double(std::max<qint64>(1, exporting->framesTotal()));
                   },
                   [exporting] { exporting->cancel(); }});
}

void WindowSet::connectSteps(StepDialog *dialog)
{
    // A failed step closes the dialog, then reports the failure.
    connect(dialog, &StepDialog::failed, this, [this, dialog](const Problem &failed) {
        dialog->close();
        reportError(failed);
    });
    connect(dialog, &StepDialog::canceled, dialog, &QWidget::close);
}

TrendWindow *WindowSet::openTrendFile(const QString &path, const QString &name)
{
    TrendWindow *shown = nullptr;
    // Captured by reference: shown is set only when a trend appears, so null comes back after a
    // failure or for a large CSV, whose trend opens when its import completes.
    runGuarded([&] {
        if (LiveLogImport::wanted(path))
            return openLargeLiveLog(path);
        // A trend of its own, closed for good when closed.
        auto newTrend = [this] {
            // Parented to the main window, so applyChannelSettings finds it and it goes with the
            // main window; it deletes itself when closed.
            auto *trend = new TrendWindow(m_main.get());
            trend->setAttribute(Qt::WA_DeleteOnClose);
            trend->setChannelSettings(m_session.channelSettings());
            connect(trend, &TrendWindow::openRecordingRequested, this, [this, trend] { askAndOpenTrendFile(trend); });
            return trend;
        };
        // The extension alone decides: .sqlite, in any letter case, is a store; anything else is
        // read as a live log.
        if (path.endsWith(QStringLiteral(".sqlite"), Qt::CaseInsensitive)) {
            TrendWindow *trend = newTrend();
            if (const Problem failed = trend->showStore(path, name)) {
                // The trend is deleted before it is ever shown, and only the problem is reported.
                delete trend;
                return reportError(failed);
            }
            connect(trend, &TrendWindow::storeFailed, this, [this](const Problem &failed) { reportError(failed); });
            connect(trend, &TrendWindow::tableRequested, this, [this, trend, path, name] {
                runGuarded([&] {
                    const auto [fromMs, toMs] = trend->shownSpanMs();
                    // The span shown opens in the data window as a recording, titled with the name
                    // or else the store's path.
                    showOpened(m_session.openStoreSpan(path, fromMs, toMs, name.isEmpty() ? path : name));
                });
            });
            connect(trend, &TrendWindow::statisticsRequested, this, [this, trend, path] {
                runGuarded([&] {
                    const auto [fromMs, toMs] = trend->shownSpanMs();
                    // A store of its own is opened for the summary, apart from the one the trend
                    // follows.
                    RecordingStore store;
                    if (const Problem failed = store.open(path, false))
                        return reportError(failed);
                    // The summary covers the span at any length, so the statistics come from it
                    // rather than from every frame.
                    const Outcome<BucketSummary> summary = store.summary(fromMs, toMs);
                    if (!summary)
                        return reportError(summary.problem());
                    m_statistics->showTable(summaryStatisticsTable(*summary, m_session.channelSettings()),
                                            summarySpanText(*summary));
                    m_statistics->exec();
                });
            });
            connect(trend, &TrendWindow::csvRequested, this,
                    [this, trend, path] { exportStoreSpan(trend, path, StoreExport::Form::LiveLog); });
            connect(trend, &TrendWindow::spanishCsvRequested, this,
                    [this, trend, path] { exportStoreSpan(trend, path, StoreExport::Form::SpanishCsv); });
            connect(trend, &TrendWindow::excelRequested, this,
                    [this, trend, path] { exportStoreSpan(trend, path, StoreExport::Form::Excel); });
            bringUp(trend);
            shown = trend;
            return;
        }
        const Outcome<SavedFile> opened = m_session.openLiveLog(path);
        if (!opened)
            return reportError(opened.problem());
        const SavedFile &file = *opened;
        TrendWindow *trend = newTrend();
        // The recording is copied into the lambda, so the export works from that copy whenever it
        // is asked for.
        connect(trend, &TrendWindow::excelRequested, this, [this, trend, recording = file.recording] {
            runGuarded([&] { exportExcel(trend, *m_dialogs, recording, m_session.channelSettings()); });
        });
        connect(trend, &TrendWindow::spanishCsvRequested, this, [this, trend, recording = file.recording] {
            runGuarded([&] { exportSpanishCsv(trend, *m_dialogs, recording, m_session.channelSettings()); });
        });
        // The path titles the trend.
        trend->showLiveLog(file, path);
        if (file.damage)
            reportError(file.damage);
        bringUp(trend);
        shown = trend;
    });
    return shown;
}
