// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's eight windows, created once in start-up order and wired
// to the session (which keeps what the logger sends) and to each other's
// requests. No window knows another; none reads or writes the archive.

#include "data/channelsettings.h"
#include "data/storeexport.h"
#include "session/session.h"
#include "widgets/keyboardmenu.h"
#include "windows/dialogs.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <limits>
#include <memory>

class AboutWindow;
class AlarmsWindow;
class ChannelsWindow;
class StatisticsWindow;
class ChartWindow;
class ClockWindow;
class DataWindow;
struct Download;
class HelpWindow;
struct LiveFrame;
class MainWindow;
class RateWindow;
class StepDialog;
class ThermometerWindow;
class TrendWindow;

class WindowSet : public QObject {
    Q_OBJECT
public:
    // Over a session built before them, which outlives them.
    explicit WindowSet(LoggerSession &session, QObject *parent = nullptr);
    ~WindowSet() override;

    // Called before the application object exists. The windows repaint small
    // parts many times a second (the lamp, the readouts): on X11 each update
    // goes over the connection rather than through shared memory, which costs
    // a round trip to the server per update. A setting of the user's wins.
    static void prepareDisplay();

    // What the logger sends, kept whatever the windows do.
    LoggerSession &session() { return m_session; }

    MainWindow *mainWindow() const { return m_main.get(); }
    AboutWindow *aboutWindow() const { return m_about.get(); }
    HelpWindow *helpWindow() const { return m_help.get(); }
    DataWindow *dataWindow() const { return m_data.get(); }
    ChartWindow *chartWindow() const { return m_chart.get(); }
    RateWindow *rateWindow() const { return m_rate.get(); }
    ClockWindow *clockWindow() const { return m_clock.get(); }
    ThermometerWindow *thermometerWindow() const { return m_thermometers.get(); }
    // Beside them: the channels' settings and the statistics.
    ChannelsWindow *channelsWindow() const { return m_channelsWindow.get(); }
    StatisticsWindow *statisticsWindow() const { return m_statistics.get(); }
    // The live readings plotted as they come.
    TrendWindow *trendWindow() const { return m_trend.get(); }
    // The alarms' changes.
    AlarmsWindow *alarmsWindow() const { return m_alarmsWindow.get(); }

    // The channels' names and conversions, as read from the user's settings
    // at start or last edited.
    const ChannelSettings &channelSettings() const { return m_session.channelSettings(); }
    // "Canales": edits them; what is accepted is kept and shown everywhere.
    void editChannels();
    // "Estadísticas" over rows `first` to `last` of the data window's recording.
    void showStatistics(int first, int last);
    // "Informe de ensayo": asks the operator's details and a file, and writes
    // the data window's recording there as one PDF, with the statistics of
    // rows `first` to `last` and the chart as it is shown or rebuilt.
    void writeReport(QWidget *over, int first, int last, bool chartAsShown);

    // Where every download is kept, on disk as it arrives.
    QString archiveFolder() const { return m_session.archiveFolder(); }
    void setArchiveFolder(const QString &folder) { m_session.setArchiveFolder(folder); }

    // A download left unfinished by a crash or a power cut is kept as
    // partial, and the user told where, once.
    void recoverDownloads() { m_session.recoverDownloads(); }
    // The system asks the application to end (SIGTERM, SIGINT): it closes as
    // by the close box, with messages to the log instead of boxes.
    void closeOnSignal();

    // Where every window's file dialogs and questions come from; tests
    // replace them.
    void setDialogs(std::shared_ptr<Dialogs> dialogs);

    // Opens a saved download or export into the data window; refused, with a
    // message, while a download is running or when the file is not one of ours.
    void openFile(const QString &path);
    // The same for a file the user picks, starting in the archive folder.
    void askAndOpenFile();
    // A live log in a trend window of its own, to look back at it;
    // refused, with a message, for any other file.
    // `name`: the window's title, when not the file's own.
    TrendWindow *openTrendFile(const QString &path, const QString &name = QString());
    // A live recording too large to hold in memory, read into its store
    // (the first time, with its progress) and opened in a trend of its own.
    void openLargeLiveLog(const QString &csvPath);
    // An opened file's recording in the data window, or why it did not open.
    void showOpened(const Outcome<SavedFile> &file);
    // The span a store's trend shows, exported with a progress bar.
    void exportStoreSpan(TrendWindow *trend, const QString &storePath, StoreExport::Form form);
    // A step dialog's failure told, and the dialog closed when cancelled.
    void connectSteps(StepDialog *dialog);

    // The same for a recording the user picks, starting in the archive folder.
    void askAndOpenTrendFile(QWidget *parent);

private:
    void wire();
    QList<QPair<QString, QWidget *>> shortcutWindows() const;
    void showShortcuts(QWidget *over);
    void openChart();
    void showDownload(const DownloadOutcome &outcome);
    // The archive could not keep it: until the user has saved it elsewhere
    // or seen it in the data window. It is on disk already where it could be.
    void askWhatToKeep(DownloadOutcome outcome);

    LoggerSession &m_session;
    std::shared_ptr<Dialogs> m_dialogs = std::make_shared<Dialogs>();
    bool m_unattended = false; // ending on a signal: nobody to answer a box
    qint64 m_alarmsForwardMs = std::numeric_limits<qint64>::min() / 2; // when the alarms window last came forward
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<AboutWindow> m_about;
    std::unique_ptr<HelpWindow> m_help;
    std::unique_ptr<DataWindow> m_data;
    std::unique_ptr<ChartWindow> m_chart;
    std::unique_ptr<RateWindow> m_rate;
    std::unique_ptr<ClockWindow> m_clock;
    std::unique_ptr<ThermometerWindow> m_thermometers;
    std::unique_ptr<ChannelsWindow> m_channelsWindow;
    std::unique_ptr<StatisticsWindow> m_statistics;
    std::unique_ptr<TrendWindow> m_trend;
    std::unique_ptr<AlarmsWindow> m_alarmsWindow;
    KeyboardContextMenu m_keyboardMenu;
    void applyChannelSettings();
};
