// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/windowset.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/usersettings.h"
#include "data/archive.h"
#include "data/export.h"
#include "data/savedfile.h"
#include "data/statistics.h"
#include "link/loggerlink.h"
#include "windows/aboutwindow.h"
#include "windows/channelswindow.h"
#include "windows/chartwindow.h"
#include "windows/clockwindow.h"
#include "windows/datawindow.h"
#include "windows/helpwindow.h"
#include "windows/mainwindow.h"
#include "windows/ratewindow.h"
#include "windows/rememberedplace.h"
#include "windows/statisticswindow.h"
#include "windows/thermometerwindow.h"
#include "windows/trendwindow.h"

#include <QDir>

#include <utility>

namespace {
void bringUp(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

QString keptText(const QString &path)
{
    return QStringLiteral("Los datos recibidos se guardaron en \"%1\".").arg(QDir::toNativeSeparators(path));
}

// Why a download was cut short, in the words the user is told.
QString cutShortText(Download::End end)
{
    if (end == Download::End::TooLong)
        return QStringLiteral("El registrador envió más de %1 MB sin la marca de fin, más de lo que cabe en su "
                              "memoria: la descarga se detuvo.")
            .arg(kDownloadLimit / (1024 * 1024));
    return QStringLiteral("La descarga se interrumpió antes de terminar.");
}
} // namespace

WindowSet::WindowSet(LoggerLink &link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
    m_main = std::make_unique<MainWindow>(link);
    m_about = std::make_unique<AboutWindow>();
    m_help = std::make_unique<HelpWindow>();
    m_data = std::make_unique<DataWindow>();
    m_chart = std::make_unique<ChartWindow>();
    m_rate = std::make_unique<RateWindow>(link);
    m_clock = std::make_unique<ClockWindow>();
    m_thermometers = std::make_unique<ThermometerWindow>();
    m_channelsWindow = std::make_unique<ChannelsWindow>(m_main.get());
    m_statistics = std::make_unique<StatisticsWindow>(m_main.get());
    m_trend = std::make_unique<TrendWindow>();
    rememberPlace(m_channelsWindow.get());
    rememberPlace(m_statistics.get());
    {
        QStringList problems;
        m_channelSettings = readChannelSettings(*openUserSettings(), &problems);
        applyChannelSettings();
        if (!problems.isEmpty()) {
            const QString message = QStringLiteral("Configuración de canales:\n") + problems.join(QLatin1Char('\n'));
            QMetaObject::invokeMethod(this, [message] { reportError(message); }, Qt::QueuedConnection);
        }
    }
    setArchiveFolder(defaultArchiveFolder());
    wire();
}

void WindowSet::setDialogs(std::shared_ptr<Dialogs> dialogs)
{
    m_dialogs = dialogs;
    m_data->setDialogs(dialogs);
    m_chart->setDialogs(std::move(dialogs));
}

void WindowSet::setArchiveFolder(const QString &folder)
{
    m_archiveFolder = folder;
    m_journal.setFolder(folder);
    m_live.setFolder(folder);
}

WindowSet::~WindowSet()
{
    // In the reverse order of creation.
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
    m_main.reset();
}

void WindowSet::wire()
{
    MainWindow *main = m_main.get();
    ThermometerWindow *thermometers = m_thermometers.get();

    connect(main, &MainWindow::thermometersRequested, thermometers, [thermometers] { bringUp(thermometers); });
    connect(main, &MainWindow::clockWindowRequested, m_clock.get(), [this] { bringUp(m_clock.get()); });
    connect(main, &MainWindow::rateWindowRequested, m_rate.get(), [this] { m_rate->exec(); });
    connect(main, &MainWindow::helpRequested, m_help.get(), [this] { m_help->exec(); });
    connect(main, &MainWindow::aboutRequested, m_about.get(), [this] { m_about->exec(); });
    connect(main, &MainWindow::dataRequested, m_data.get(), [this] { m_data->exec(); });

    // Every activation of the thermometer window stands it against the main
    // window's left edge, after moving the main window right.
    connect(thermometers, &ThermometerWindow::activated, main, [main, thermometers] {
        main->otherWindowActivated();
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
        m_link.requestClockSetting();
        main->setPortConfigured(true);
    });

    connect(&m_link, &LoggerLink::frameDecoded, thermometers, &ThermometerWindow::showFrame);
    // On disk as it arrives: each step reaches the file before the next is handled.
    connect(&m_link, &LoggerLink::downloadStarted, this, [this] { m_journal.begin(QDateTime::currentDateTime()); });
    connect(&m_link, &LoggerLink::downloadReceived, this, [this](const QByteArray &bytes) { m_journal.addStep(bytes); });
    connect(&m_link, &LoggerLink::downloadInterrupted, this, &WindowSet::archiveInterrupted);
    connect(&m_link, &LoggerLink::failed, this, [this](const QString &message) {
        // A lost line that cut a download short names the partial file kept.
        const QString partial = std::exchange(m_partialPath, QString());
        if (partial.isEmpty())
            reportError(message);
        else
            reportError(message + QStringLiteral("\nLos datos recibidos hasta el corte se guardaron en \"%1\".").arg(partial));
    });

    // The data window opens once the receive event that finished the download
    // is over; receive events wait while it is open.
    connect(&m_link, &LoggerLink::downloadFinished, this, [this](const Download &download) {
        m_link.holdReceiveEvents();
        archiveFinished(download);
        m_data->setDownload(download);
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_data->exec();
                m_link.releaseReceiveEvents();
            },
            Qt::QueuedConnection);
    });
    connect(m_data.get(), &DataWindow::chartRequested, this, &WindowSet::openChart);
    connect(main, &MainWindow::openFileRequested, this, [this](const QString &path) {
        if (path.isEmpty())
            askAndOpenFile();
        else
            openFile(path);
    });
    connect(m_data.get(), &DataWindow::openRequested, this, &WindowSet::askAndOpenFile);
    connect(main, &MainWindow::channelsRequested, this, &WindowSet::editChannels);

    // The live readings on disk while connected, one file per connection.
    m_recordLive = openUserSettings()->value(QStringLiteral("en_vivo/grabar"), true).toBool();
    main->showLiveRecording(m_recordLive);
    connect(main, &MainWindow::liveRecordingToggled, this, [this](bool on) {
        m_recordLive = on;
        openUserSettings()->setValue(QStringLiteral("en_vivo/grabar"), on);
        if (!on)
            m_live.end();
        else if (m_link.isConnected())
            m_live.begin(QDateTime::currentDateTime());
    });
    connect(&m_link, &LoggerLink::connectionChanged, this, [this](bool connected) {
        if (connected && m_recordLive)
            m_live.begin(QDateTime::currentDateTime());
        else
            m_live.end();
    });
    connect(&m_link, &LoggerLink::frameDecoded, this, &WindowSet::takeLiveFrame);
    connect(main, &MainWindow::trendRequested, this, [this] { bringUp(m_trend.get()); });
    connect(m_trend.get(), &TrendWindow::openRecordingRequested, this, [this] { askAndOpenTrendFile(m_trend.get()); });
    connect(m_chart.get(), &ChartWindow::channelsRequested, this, &WindowSet::editChannels);
    connect(m_data.get(), &DataWindow::statisticsRequested, this,
            [this] { showStatistics(1, m_data->recording().sampleCount()); });
    connect(m_chart.get(), &ChartWindow::statisticsRequested, this, &WindowSet::showStatistics);
}

void WindowSet::archiveFinished(const Download &download)
{
    try {
        m_journal.finish(download.text.toLatin1(), download.finishedAt, false);
    } catch (const AppError &e) {
        // The data window opens all the same: the data are in it.
        reportError(e.message());
    }
}

void WindowSet::archiveInterrupted(const Download &partial)
{
    m_partialPath.clear();
    try {
        m_partialPath = QDir::toNativeSeparators(m_journal.finish(partial.text.toLatin1(), partial.finishedAt, true));
    } catch (const AppError &e) {
        const QString why = partial.end == Download::End::TooLong ? cutShortText(partial.end) + QLatin1Char('\n') : QString();
        keepPartialByHand(partial, why + e.message());
        return;
    }
    if (partial.end == Download::End::LineLost) {
        // Told with the lost-line message raised with it, not with a later one.
        QMetaObject::invokeMethod(this, [this] { m_partialPath.clear(); }, Qt::QueuedConnection);
        return;
    }
    reportError(cutShortText(partial.end) + QLatin1Char('\n') + keptText(std::exchange(m_partialPath, QString())));
}

void WindowSet::keepPartialByHand(const Download &partial, const QString &why)
{
    const QByteArray bytes = partial.text.toLatin1();
    const QString name = archiveFileName(partial.finishedAt, true);
    QString message = why;
    for (;;) {
        if (m_unattended) {
            reportError(message); // to the log: nobody is there to choose
            return;
        }
        if (m_dialogs->askKeepPartial(m_main.get(), message) == Dialogs::KeepChoice::Show) {
            try {
                m_data->setSavedFile(parseSavedFile(bytes, name), name);
            } catch (const AppError &e) {
                message = e.message();
                continue;
            }
            m_data->exec();
            return;
        }
        const QString path = m_dialogs->askFile(m_main.get(), {FileQuestion::Kind::Save, "partialDialog",
                                                               QStringLiteral("Guardar la descarga interrumpida"),
                                                               {QStringLiteral("Descargas (*.txt)")},
                                                               QStringLiteral("txt"), {}, name});
        if (path.isEmpty())
            continue; // back to the question: the data are still only here
        try {
            writeFileReplacing(path, bytes);
            return;
        } catch (const AppError &e) {
            message = e.message();
        }
    }
}

void WindowSet::recoverDownloads()
{
    QStringList errors;
    const QStringList kept = DownloadJournal::recoverLeftovers(m_archiveFolder, &errors);
    for (const QString &path : kept)
        reportError(QStringLiteral("Una descarga anterior quedó sin terminar (el programa se cerró de golpe o se "
                                   "cortó la luz).\n")
                    + keptText(path));
    for (const QString &error : std::as_const(errors))
        reportError(error);
}

void WindowSet::closeOnSignal()
{
    m_unattended = true;
    setErrorSink(nullptr); // to the log
    m_main->close();
}

void WindowSet::refuseWhileDownloading() const
{
    // The request gap is part of the download: the link is in download mode.
    if (m_link.mode() == LoggerLink::Mode::Download)
        throw AppError(QStringLiteral("No se puede abrir un archivo mientras se descargan datos."));
}

void WindowSet::askAndOpenFile()
{
    runGuarded([this] {
        refuseWhileDownloading();
        QDir().mkpath(m_archiveFolder);
        const QString path = m_dialogs->askFile(
            m_main.get(), {FileQuestion::Kind::Open, "openDialog", QStringLiteral("Abrir descarga o archivo"),
                           {QStringLiteral("Descargas y archivos de datos (*.txt *.csv)"),
                            QStringLiteral("Todos los archivos (*)")},
                           {}, m_archiveFolder, {}});
        if (!path.isEmpty())
            openFile(path);
    });
}

void WindowSet::openFile(const QString &path)
{
    runGuarded([this, path] {
        refuseWhileDownloading();
        const SavedFile file = readSavedFile(path);
        m_data->setSavedFile(file, path);
        if (!file.damage.isEmpty())
            reportError(file.damage);
        if (m_data->isVisible())
            m_data->rebuild(); // opened from the data window itself
        else
            m_data->exec();
    });
}

void WindowSet::openChart()
{
    m_chart->setSource(m_data->cells(), m_data->recording());
    m_chart->exec();
}

void WindowSet::applyChannelSettings()
{
    m_data->setChannelSettings(m_channelSettings);
    m_thermometers->setChannelSettings(m_channelSettings);
    m_chart->setChannelSettings(m_channelSettings);
    m_trend->setChannelSettings(m_channelSettings);
    // And the recordings opened in trends of their own (the main window's children).
    for (TrendWindow *opened : m_main->findChildren<TrendWindow *>(QString(), Qt::FindDirectChildrenOnly))
        opened->setChannelSettings(m_channelSettings);
}

void WindowSet::editChannels()
{
    m_channelsWindow->showSettings(m_channelSettings);
    if (m_channelsWindow->exec() != QDialog::Accepted)
        return;
    QStringList problems;
    m_channelSettings = m_channelsWindow->settings(&problems);
    writeChannelSettings(*openUserSettings(), m_channelSettings);
    applyChannelSettings();
    if (!problems.isEmpty())
        reportError(problems.join(QLatin1Char('\n')));
}

void WindowSet::showStatistics(int first, int last)
{
    const Recording &recording = m_data->recording();
    const RecordingStatistics statistics = statisticsOf(recording, first, last);
    QString span = QStringLiteral("Muestras %1 a %2").arg(first).arg(qMax(first - 1, qMin(last, recording.sampleCount())));
    const QString times = timeSpanText(recording);
    if (!times.isEmpty())
        span += QStringLiteral(" de la descarga (%1)").arg(times);
    m_statistics->showTable(statisticsTable(statistics, recording, m_channelSettings), span);
    m_statistics->exec();
}

void WindowSet::takeLiveFrame(const LiveFrame &frame)
{
    // A frame that decoded only in part is no reading.
    if (!frame.complete())
        return;
    // In UTC; the local time, which costs a look at the time zone, only for the file.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_trend->addFrame(now, frame.channels);
    if (!m_live.isRecording())
        return;
    LiveRow row;
    row.pcTime = QDateTime::fromMSecsSinceEpoch(now);
    row.loggerTime = SampleTime{frame.year.toInt(), frame.month.toInt(), frame.day.toInt(), frame.hours.toInt(),
                                frame.minutes.toInt(), frame.seconds.toInt()};
    row.readings = frame.channels;
    row.battery = frame.batteryLevel();
    row.memory = frame.memoryPositionsUsed();
    const QString failure = m_live.add(row);
    if (!failure.isEmpty())
        reportError(failure);
}

void WindowSet::askAndOpenTrendFile(QWidget *parent)
{
    runGuarded([this, parent] {
        QDir().mkpath(m_archiveFolder);
        const QString path = m_dialogs->askFile(
            parent, {FileQuestion::Kind::Open, "openRecordingDialog", QStringLiteral("Abrir grabación en vivo"),
                     {QStringLiteral("Grabaciones en vivo (en-vivo-*.csv)"), QStringLiteral("Todos los archivos (*)")},
                     {}, m_archiveFolder, {}});
        if (!path.isEmpty())
            openTrendFile(path);
    });
}

TrendWindow *WindowSet::openTrendFile(const QString &path)
{
    TrendWindow *shown = nullptr;
    runGuarded([&] {
        const SavedFile file = readSavedFile(path);
        if (file.kind != SavedFile::Kind::Live)
            throw AppError(QStringLiteral("\"%1\" no es una grabación en vivo: ábralo con \"Abrir descarga o archivo\".")
                               .arg(QDir::toNativeSeparators(path)));
        auto *trend = new TrendWindow(m_main.get());
        trend->setAttribute(Qt::WA_DeleteOnClose);
        trend->setChannelSettings(m_channelSettings);
        connect(trend, &TrendWindow::openRecordingRequested, this, [this, trend] { askAndOpenTrendFile(trend); });
        trend->showRecording(file, path);
        if (!file.damage.isEmpty())
            reportError(file.damage);
        bringUp(trend);
        shown = trend;
    });
    return shown;
}
