// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logger's data, whatever the windows do. The session owns what the link
// brings: every download on disk as it arrives and kept when it ends (in the
// archive, or when that fails in a fallback folder), downloads left by a
// crash, the live readings recorded while connected, and the channels'
// settings. It decides what is kept and where, and says so with typed
// outcomes; windows render them and ask the user only once the data are on
// disk. Messages are told after the handler that raised them has returned,
// so no box stops the line.
//
// It owns the line to its logger: windows and the recorder ask the session
// (connect, download, clock, rate) and follow its events, never the link.

#include "core/localclock.h"
#include "data/alarms.h"
#include "data/downloadlines.h"
#include "data/channelsettings.h"
#include "data/savedfiledata.h"
#include "data/trendhistory.h"
#include "link/loggerlink.h"
#include "session/alarmnotifier.h"
#include "session/currentrecording.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class DownloadJournal;
class LiveLog;
class StoreRecorder;

// Where a download went when it ended.
struct DownloadOutcome {
    Download download; // the dump, and how it ended
    // Where its bytes are on disk; empty when no folder could take them.
    QString keptAt;
    // In the archive folder; else in a fallback folder, or nowhere.
    bool inArchive = false;
    // Why the archive could not keep it.
    Problem archiveFailure;

    bool whole() const { return download.end == Download::End::Whole; }
    // The data window opens with it at once: it reached an end marker,
    // early or not.
    bool shownAtOnce() const { return whole() || download.end == Download::End::FewerRecords; }
    // The kept file's name, or the archive's name for it when none took it.
    QString keptFileName() const;
    // The archive failed: the user chooses what becomes of it.
    bool needsChoice() const { return !inArchive; }
    // What the user is told; empty for a whole download in the archive.
    QString message() const;
};

class LoggerSession : public QObject {
    Q_OBJECT
public:
    // Over `port`, which becomes its line's.
    explicit LoggerSession(SerialPort *port, QObject *parent = nullptr);
    ~LoggerSession() override;

    // The line itself: for its trace and for tests. Everyone else asks the
    // session.
    LoggerLink &link() { return m_link; }

    // The line, as the connect switch shows it.
    bool isConnected() const { return m_link.isConnected(); }
    bool isDownloading() const { return m_link.mode() == LoggerLink::Mode::Download; }
    const PortSettings &portSettings() const { return m_link.portSettings(); }
    // Taken by the next connection.
    void setPortSettings(const PortSettings &settings) { m_link.setPortSettings(settings); }
    // The serial ports this system has.
    static QStringList systemPorts();
    // The connect switch: connects, or disconnects; a port that does not
    // open is told as a problem.
    void toggleConnection() { m_link.toggleConnection(); }
    // As the program ends: a running download ends early and is kept.
    void close() { m_link.closePort(); }
    // A download of what the logger holds (its whole memory when asked).
    void requestDownload(bool wholeMemory);
    // "Abandonar la descarga": a running download is left, and kept.
    void abandonDownload();
    // The main window was activated: as the logger's own program does, that
    // leaves a running download (or a request not yet sent).
    void mainWindowActivated() { m_link.leaveDownloadMode(Download::End::Abandoned); }
    // The logger's sampling rate (codes 4, 5, 6), when connected.
    void sendRate(int rateCode) { m_link.sendRate(rateCode); }
    // The logger's clock set to the PC's, when connected.
    void requestClockSetting() { m_link.requestClockSetting(); }

    // Connected, and nothing heard from the logger (no whole frame, no
    // download byte) for this long: `lineSilent`.
    static constexpr int kSilenceMs = 5000;
    // The live log and the store fail on one disk within this time of each
    // other (the store writes once a second): told as one.
    static constexpr int kRecordingFailuresTogetherMs = 2000;
    // The logger as users tell it from another: the port it is on.
    QString loggerName() const;

    // Where every download is kept, on disk as it arrives, and the live
    // readings are recorded.
    QString archiveFolder() const { return m_archiveFolder; }
    void setArchiveFolder(const QString &folder);
    // Tried in order when the archive cannot keep a download.
    QStringList fallbackFolders() const { return m_fallbackFolders; }
    void setFallbackFolders(const QStringList &folders) { m_fallbackFolders = folders; }

    // Downloads left unfinished by a crash or a power cut, kept as ended early;
    // each told once.
    void recoverDownloads();

    // The live readings on disk while connected, one file per connection.
    bool logsLive() const { return m_recordLive; }
    void setLogsLive(bool on);
    // A recorder records the live readings whatever the windows last chose,
    // and leaves that choice as it was.
    void recordLiveRegardless() { m_recordLive = true; }
    QString liveLogPath() const;
    // The logger's recording store in the archive: every live frame of every
    // connection, while the live readings are recorded.
    QString storePath() const;
    static QString storeFileName(const QString &portName);
    // Every whole live frame of this run, for the live trend: kept whole for
    // a day, summarised before, whether a trend window is open or not.
    TrendHistory &liveHistory() { return m_liveHistory; }

    // The channels' names and conversions, as read from the user's settings
    // at start or last accepted; accepting writes them there.
    const ChannelSettings &channelSettings() const { return m_channelSettings; }
    void acceptChannelSettings(const ChannelSettings &channels);

    // The alarms as the last live frame left them, and every change since
    // the program started (the oldest dropped past kAlarmHistoryLimit).
    const AlarmMonitor &alarms() const { return m_alarms; }
    const QList<AlarmChange> &alarmHistory() const { return m_alarmHistory; }
    static constexpr int kAlarmHistoryLimit = 100000;
    // Where today's changes are appended.
    QString alarmLogPath(const QDate &day) const;
    // "Reconocer": the user has seen the alarm the channel is in (0: every
    // channel in alarm). Logged with its time and withdrawn from the
    // desktop; once per alarm.
    void acknowledgeAlarms(int channel = 0);
    // How alarms are shown where there is no notification service (Windows).
    void setDesktopShow(AlarmNotifier::DesktopShow show) { m_notifier.setDesktopShow(std::move(show)); }
    const AlarmNotifier &notifier() const { return m_notifier; }

    // The PC's time in ms since the epoch, stamped on each live frame and
    // alarm change; tests replace it.
    std::function<qint64()> clock = [] { return QDateTime::currentMSecsSinceEpoch(); };

    // What the data window shows: the last whole download, or what was
    // opened last.
    CurrentRecording &current() { return m_current; }

    // A saved download or export, made the current recording; refused
    // while a download runs and for a file that is not one of ours.
    Outcome<SavedFile> openSavedFile(const QString &path);
    // What refuses opening a file while a download runs; none otherwise.
    Problem refuseWhileDownloading() const;
    // A live log; any other file is refused.
    // The frames of a store's span shown in the data window as their live
    // log would be; refused while a download runs, or past what the table holds.
    Outcome<SavedFile> openStoreSpan(const QString &storePath, qint64 fromMs, qint64 toMs, const QString &name);
    Outcome<SavedFile> openLiveLog(const QString &path) const;

    // "Guardar en otro lugar": the kept download copied to `path` (replacing
    // it only once all was written). A copy in a fallback folder is then
    // removed: it has a home. The problem when it could not be written.
    [[nodiscard]] Problem saveCopy(DownloadOutcome &outcome, const QString &path);
    // A kept download made the current recording, for the data window;
    // refused when not even its start can be read.
    Outcome<SavedFile> openKeptDownload(const DownloadOutcome &outcome);
    // Nobody is there to choose (the program ends): the log says where the
    // download stays, or that it was lost.
    void leaveUnchosen(const DownloadOutcome &outcome);
    // Something was lost: the program ends with a failure status.
    bool lostData() const { return m_lostData; }

signals:
    // The line as the connect switch shows it.
    void connectionChanged(bool connected);
    // A download started, or ended any way.
    void downloadingChanged(bool downloading);
    // Bytes came; handled as a download's when `downloading`.
    void receiveEvent(bool downloading);
    void receiveEventEnded();
    // Every frame the line brought whole, decoded as far as it goes;
    // `liveReadings` follows for one that decoded whole.
    void liveFrame(const LiveFrame &frame);
    // The throw-away after the request is over: what comes is the dump.
    void downloadStarted();
    // One step of the dump that was not its end; `received` bytes so far,
    // and how many records that is of how many are expected.
    void downloadStep();
    void downloadCounted(qint64 received, const DownloadEstimate &estimate);
    // The end marker came: the logger sent all it meant to.
    void downloadCompleted();
    // Connected and nothing heard since `sinceMs` (see kSilenceMs); then
    // heard again.
    void lineSilent(qint64 sinceMs);
    void lineHeard();
    // A download ended, whole or ended early; its bytes are on disk by now
    // wherever a folder could take them.
    void downloadEnded(const DownloadOutcome &outcome);
    // A live frame that decoded whole, taken at `ms` since the epoch (UTC),
    // and added to the live history.
    void liveReadings(qint64 ms, const ChannelReadings &readings);
    // Something to tell the user, raised by a data step (a full disk, a
    // journal that cannot keep up, a download recovered, a lost line), or
    // by the line (a port that does not open, a command not written).
    // Never emitted inside a receive event.
    void problem(const Problem &problem);
    void channelSettingsChanged();
    // A channel entered or left an alarm; on its log by now, and told on
    // the desktop.
    void alarmChanged(const AlarmChange &change);
    // An alarm acknowledged, on its log by now.
    void alarmAcknowledged(const AlarmChange &acknowledgement);
    // The desktop could not be told of a change (no notification service):
    // it has to be shown some other way.
    void alarmUntold(const AlarmChange &change);

private:
    void tell(const Problem &told);
    void readStoreSettings();
    // The user's settings file edited where `edits` say; none, or what
    // failed (the change stays in force for this run).
    static Problem saveUserSettings(const QList<SettingEdit> &edits);
    void keep(const Download &download);
    void keepTail(const QByteArray &bytes);
    // More of the dump came after an end marker taken for the whole: it
    // was a damaged byte, and the download ended early after all.
    void endedEarlyAfterAll();
    void takeStep(const QByteArray &bytes);
    void takeFrame(const LiveFrame &frame);
    void followConnection(bool connected);
    QString keepInFallback(const QByteArray &dump, const Download &download);
    void followLine();
    void heard(qint64 now);
    void tellRecording(const Problem &failure);
    void tellRecordingFailures();

    // Declared first, so gone last: nothing it tells reaches a half-gone
    // session (the destructor disconnects it first).
    LoggerLink m_link;
    QTimer *m_silence;
    qint64 m_lastHeardMs = 0;
    // For the download estimate: line ends so far, the memory positions the
    // last whole frame said were used, and whether all the memory was asked.
    qint64 m_downloadLines = 0;
    int m_positionsUsed = -1;
    bool m_wholeMemoryAsked = false;
    QString m_archiveFolder;
    QStringList m_fallbackFolders;
    std::unique_ptr<DownloadJournal> m_journal;
    bool m_journalFailureTold = false;
    std::unique_ptr<LiveLog> m_live;
    std::unique_ptr<StoreRecorder> m_store;
    QTimer *m_recordingTold;
    QList<Problem> m_recordingFailures;
    bool m_recordLive = true;
    bool m_lostData = false;
    TrendHistory m_liveHistory;
    LocalClock m_localClock; // for the live recording's PC time
    CurrentRecording m_current;
    // Where what comes after an early end marker goes: the early download's file.
    QString m_tailPath;
    // The last download, while it is taken as whole and may yet get a tail.
    std::optional<DownloadOutcome> m_endedWhole;
    bool m_tailFailureTold = false;
    ChannelSettings m_channelSettings = defaultChannelSettings();
    AlarmMonitor m_alarms;
    AlarmNotifier m_notifier;
    QList<AlarmChange> m_alarmHistory;
    std::array<bool, kChannelCount> m_acknowledged{}; // this alarm of the channel
    QList<AlarmChange> m_newChanges; // reused at every frame
    bool m_alarmLogFailureTold = false;
    void logAlarm(const AlarmChange &change);
    void keepAlarm(const AlarmChange &change); // logged and in the history
};

Q_DECLARE_METATYPE(DownloadOutcome)
