// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/session.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/usersettings.h"
#include "data/archive.h"
#include "data/downloadjournal.h"
#include "data/export.h"
#include "data/livelog.h"
#include "data/recording.h"
#include "data/storeexport.h"
#include "data/storerecorder.h"
#include "data/savedfile.h"
#include "link/systemport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <utility>

namespace {
// The remembered-value key for recording live readings; the constructor reads it with true as the
// default, and setLogsLive writes it.
const QString kRecordLiveKey = QStringLiteral("en_vivo/grabar");

QString keptText(const QString &path)
{
    // Native separators, so the path shows with backslashes on Windows.
    return QStringLiteral("Los datos recibidos se guardaron en \"%1\".").arg(QDir::toNativeSeparators(path));
}

// Why a download ended early, in the words the user is told.
QString endedEarlyText(const Download &download)
{
    const Download::End end = download.end;
    // A negative reportedRecords is the mark endedEarlyAfterAll sets when data followed the end
    // marker, so this test must come before the plain count below.
    if (end == Download::End::FewerRecords && download.reportedRecords < 0)
        return QStringLiteral("La descarga terminó antes de tiempo: tras la marca de fin siguieron llegando "
                              "registros, que se guardaron con ella.");
    if (end == Download::End::FewerRecords)
        return QStringLiteral("La descarga terminó antes de tiempo: %1 de %2 registros.")
            .arg(download.records)
            .arg(download.reportedRecords);
    if (end == Download::End::TooLong)
        return QStringLiteral("El registrador envió más de %1 MB sin la marca de fin, más de lo que cabe en su "
                              "memoria: la descarga se detuvo.")
            .arg(kDownloadLimit / (1024 * 1024));
    return QStringLiteral("La descarga se interrumpió antes de terminar.");
}

// Other places for a download the archive cannot take, most likely on
// another disk first: the home folder, then the system's folders for
// temporary files (kept across restarts first).
QStringList defaultFallbackFolders()
{
    QStringList folders{QStandardPaths::writableLocation(QStandardPaths::HomeLocation)};
#ifndef Q_OS_WIN
    // Only outside Windows.
    folders << QStringLiteral("/var/tmp");
#endif
    folders << QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // writableLocation gives an empty path when it has none; those are dropped, and a folder
    // listed twice is tried only once.
    folders.removeAll(QString());
    folders.removeDuplicates();
    return folders;
}
} // namespace

QString DownloadOutcome::message() const
{
    QStringList lines;
    // A lost line has its own message and takes the place of the early-end text; otherwise the
    // early-end text is given only for an archived download, or an end that is TooLong or
    // FewerRecords.
    if (download.end == Download::End::LineLost && download.lineLost)
        lines << download.lineLost.message;
    else if (!whole() && (inArchive || download.end == Download::End::TooLong || download.end == Download::End::FewerRecords))
        lines << endedEarlyText(download);
    if (archiveFailure)
        lines << archiveFailure.message;
    // Where the data went is said only when that is worth telling: a whole download in the archive
    // says nothing more.
    if (!keptAt.isEmpty()) {
        // A cut line kept in the archive gets its own wording, about the data up to the cut.
        if (download.end == Download::End::LineLost && inArchive)
            lines << QStringLiteral("Los datos recibidos hasta el corte se guardaron en \"%1\".")
                         .arg(QDir::toNativeSeparators(keptAt));
        else if (!whole() || !inArchive)
            lines << keptText(keptAt);
    }
    // The message is empty when nothing applies, e.g. for a whole download archived as usual.
    return lines.join(QLatin1Char('\n'));
}

QString DownloadOutcome::keptFileName() const
{
    // The kept file's name comes first; otherwise the name the archive would give, in its
    // ended-early form when the download is not whole, so even a download kept nowhere has a name.
    if (!keptAt.isEmpty())
        return QFileInfo(keptAt).fileName();
    return archiveFileName(download.finishedAt, !whole());
}

LoggerSession::LoggerSession(SerialPort *port, QObject *parent)
    : QObject(parent)
    , m_link(port)
    , m_silence(new QTimer(this))
    , m_fallbackFolders(defaultFallbackFolders())
    , m_journal(std::make_unique<DownloadJournal>())
    , m_live(std::make_unique<LiveLog>())
    , m_store(std::make_unique<StoreRecorder>())
    , m_recordingTold(new QTimer(this))
{
    // Registered so that a DownloadOutcome can travel through queued connections and variants.
    qRegisterMetaType<DownloadOutcome>();
    {
        // Problems met while reading the settings go through tell, which queues them, so listeners
        // connected after the constructor still hear them.
        if (const Problem unreadable = unreadableSettings())
            tell(unreadable);
        QList<Problem> channelProblems;
        // Channel problems are gathered and told as one problem, not one each.
        m_channelSettings = readChannelSettings(*openUserSettings(), &channelProblems);
        if (!channelProblems.isEmpty())
            tell(problemsTogether(channelProblems, QStringLiteral("Configuración de canales:\n")));
    }
    // Alarms are watched against the settings just read, from the first frame on.
    m_alarms.setChannels(m_channelSettings);
    // The notifier counts its per-channel minute on the session's clock, so one clock governs
    // both.
    m_notifier.clock = [this] { return clock(); };
    connect(m_store.get(), &StoreRecorder::failed, this, &LoggerSession::tellRecording);
    m_recordingTold->setSingleShot(true);
    // Recording failures that come within kRecordingFailuresTogetherMs of the first one are told
    // together.
    m_recordingTold->setInterval(kRecordingFailuresTogetherMs);
    connect(m_recordingTold, &QTimer::timeout, this, &LoggerSession::tellRecordingFailures);
    connect(&m_notifier, &AlarmNotifier::unavailable, this, &LoggerSession::alarmUntold);
    connect(&m_notifier, &AlarmNotifier::acknowledgeRequested, this, &LoggerSession::acknowledgeAlarms);
    m_recordLive = rememberedValue(kRecordLiveKey, true).toBool();
    readStoreSettings();
    // setArchiveFolder also points the journal and the live log at the folder, so it must come
    // before any download or connection.
    setArchiveFolder(defaultArchiveFolder());

    // On disk as it arrives: each step reaches the file before the next is handled.
    connect(&m_link, &LoggerLink::downloadStarted, this, [this] {
        // Each download starts from a clean state: a new journal, no tail file, no whole outcome
        // waiting, and a line count back at zero.
        m_journal->begin(QDateTime::currentDateTime());
        m_journalFailureTold = false;
        m_tailPath.clear();
        m_endedWhole.reset();
        m_downloadLines = 0;
    });
    connect(&m_link, &LoggerLink::downloadReceived, this, &LoggerSession::takeStep);
    // A finished and an ended-early download are both kept the same way; keep tells them apart by
    // download.end.
    connect(&m_link, &LoggerLink::downloadFinished, this, &LoggerSession::keep);
    connect(&m_link, &LoggerLink::downloadEndedEarly, this, &LoggerSession::keep);
    connect(&m_link, &LoggerLink::downloadTail, this, &LoggerSession::keepTail);
    connect(&m_link, &LoggerLink::connectionChanged, this, &LoggerSession::followConnection);
    connect(&m_link, &LoggerLink::frameDecoded, this, &LoggerSession::takeFrame);
    // followLine connects after the handlers above; Qt calls direct connections in the order they
    // were made, so the session's own work is done before its followers hear.
    followLine();
}

LoggerSession::~LoggerSession()
{
    // The link's signals are cut first, so no handler of this session runs from the link while the
    // members are destroyed after this body.
    disconnect(&m_link, nullptr, this, nullptr);
}

// What the session's own handlers made of each event is done before its
// followers hear of it.
void LoggerSession::followLine()
{
    connect(&m_link, &LoggerLink::connectionChanged, this, &LoggerSession::connectionChanged);
    // The link's mode becomes a plain downloading flag, true only in Download mode.
    connect(&m_link, &LoggerLink::modeChanged, this,
            [this](LoggerLink::Mode mode) { emit downloadingChanged(mode == LoggerLink::Mode::Download); });
    connect(&m_link, &LoggerLink::receiveEvent, this,
            [this](LoggerLink::Mode mode) { emit receiveEvent(mode == LoggerLink::Mode::Download); });
    connect(&m_link, &LoggerLink::receiveEventEnded, this, &LoggerSession::receiveEventEnded);
    connect(&m_link, &LoggerLink::frameDecoded, this, &LoggerSession::liveFrame);
    connect(&m_link, &LoggerLink::downloadStarted, this, &LoggerSession::downloadStarted);
    connect(&m_link, &LoggerLink::downloadProgress, this, &LoggerSession::downloadStep);
    connect(&m_link, &LoggerLink::downloadFinished, this, &LoggerSession::downloadCompleted);
    // A line failure comes from a call or a timer, never from inside a
    // receive event: told at once.
    connect(&m_link, &LoggerLink::failed, this, &LoggerSession::problem);

    // The silence watch. Data, not bytes: a frame that decodes whole, or a
    // download's bytes; a line that brings only frames that do not decode
    // says nothing. Frames are heard in takeFrame.
    m_silence->setObjectName(QStringLiteral("silenceTimer"));
    m_silence->setSingleShot(true);
    // Single shot, restarted by every piece of data heard; if it runs out while connected, the
    // line has been silent since m_lastHeardMs.
    m_silence->setInterval(kSilenceMs);
    connect(m_silence, &QTimer::timeout, this, [this] {
        // A timeout left over from before a disconnect says nothing.
        if (m_link.isConnected())
            emit lineSilent(m_lastHeardMs);
    });
    connect(&m_link, &LoggerLink::connectionChanged, this, [this](bool connected) {
        // A connect or a disconnect counts as heard, so silence is measured from the moment the
        // connection changed.
        m_lastHeardMs = clock();
        emit lineHeard();
        if (connected)
            m_silence->start();
        else
            m_silence->stop();
    });
    connect(&m_link, &LoggerLink::receiveEvent, this, [this](LoggerLink::Mode mode) {
        // Only download receive events count here; live frames count in takeFrame, and only once
        // they decode whole.
        if (mode == LoggerLink::Mode::Download)
            heard(clock());
    });
    connect(&m_link, &LoggerLink::downloadTail, this, [this] { heard(clock()); });
}

void LoggerSession::heard(qint64 now)
{
    m_lastHeardMs = now;
    emit lineHeard();
    // Not restarted while disconnected, so a late byte cannot set the watch going again.
    if (m_link.isConnected())
        m_silence->start();
}

QStringList LoggerSession::systemPorts()
{
    return systemPortNames();
}

void LoggerSession::requestDownload(bool wholeMemory)
{
    // Remembered for the estimate in takeStep.
    m_wholeMemoryAsked = wholeMemory;
    m_link.requestDownload(wholeMemory);
}

void LoggerSession::abandonDownload()
{
    // Outside a download this does nothing.
    if (isDownloading())
        m_link.leaveDownloadMode(Download::End::Abandoned);
}

QString LoggerSession::liveLogPath() const
{
    return m_live->path();
}

void LoggerSession::readStoreSettings()
{
    // [grabacion] dias_lecturas (0: for ever) and tamano_maximo_mb (0: no bound).
    const std::unique_ptr<QSettings> settings = openUserSettings();
    QStringList bad;
    // A missing key gives 0 and says nothing; a value that is not a whole number of 0 or more also
    // gives 0, but is listed, and all such values are told as one problem.
    auto number = [&](const char *key) {
        const QString name = QStringLiteral("grabacion/") + QLatin1String(key);
        const QVariant value = settings->value(name);
        if (!value.isValid())
            return 0;
        bool ok = false;
        // The text is trimmed first: " 30 " reads as 30, while "30.5", "-3" or "" are refused.
        const int n = value.toString().trimmed().toInt(&ok);
        if (!ok || n < 0) {
            bad << QStringLiteral("%1 = \"%2\": no es un número entero sin signo; no se tiene en cuenta.").arg(name, value.toString());
            return 0;
        }
        return n;
    };
    m_store->setKeptDays(number("dias_lecturas"));
    // Megabytes become bytes in 64 bits, e.g. 5000 MB gives 5242880000, which would not fit an
    // int.
    m_store->setSizeLimit(qint64(number("tamano_maximo_mb")) * 1024 * 1024);
    if (!bad.isEmpty())
        tell(Problem::said(QStringLiteral("Configuración de la grabación:\n") + bad.join(QLatin1Char('\n'))));
}

QString LoggerSession::storeFileName(const QString &portName)
{
    // "/dev/ttyUSB0" and "COM3" as "registrador-ttyUSB0.sqlite" and "registrador-COM3.sqlite".
    QString name = portName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    // Anything other than an ASCII letter or digit, '-' or '_' becomes '_', e.g. "tty USB:0" gives
    // "tty_USB_0".
    for (QChar &c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    // An empty port name, or one ending in a separator, gives "registrador-sin-puerto.sqlite".
    return QStringLiteral("registrador-%1.sqlite").arg(name.isEmpty() ? QStringLiteral("sin-puerto") : name);
}

QString LoggerSession::storePath() const
{
    // One store per port, in the archive folder, worked out again at each call.
    return QDir(m_archiveFolder).filePath(storeFileName(m_link.portSettings().portName));
}

void LoggerSession::tell(const Problem &told)
{
    // Queued, so the problem reaches listeners after the current handler returns, even when told
    // from a receive event or from the constructor.
    QMetaObject::invokeMethod(this, [this, told] { emit problem(told); }, Qt::QueuedConnection);
}

void LoggerSession::setArchiveFolder(const QString &folder)
{
    // The journal and the live log follow the folder at once; the store reads it at the next
    // storePath call.
    m_archiveFolder = folder;
    m_journal->setFolder(folder);
    m_live->setFolder(folder);
}

void LoggerSession::recoverDownloads()
{
    QList<Problem> problems;
    // Journals left by an earlier run become kept files; each one is told with where it now is,
    // and each failure is told on its own.
    const QStringList kept = DownloadJournal::recoverLeftovers(m_archiveFolder, &problems);
    for (const QString &path : kept)
        tell(Problem::said(QStringLiteral("Una descarga anterior quedó sin terminar (el programa se cerró de golpe o "
                                          "se cortó la luz).\n")
                           + keptText(path)));
    for (const Problem &p : std::as_const(problems))
        tell(p);
}

void LoggerSession::takeStep(const QByteArray &bytes)
{
    // The step reaches the journal first, before anything else is done with it.
    m_journal->addStep(bytes);
    // The download goes on: what the link gathers is written whole at its end.
    if (m_journal->failure() && !std::exchange(m_journalFailureTold, true)) {
        tell(m_journal->failure().withLine(
            QStringLiteral("La descarga sigue; se intentará guardarla entera al terminar.")));
    }
    // The size of everything the link has gathered so far, not just this step.
    const qint64 received = m_link.dump().size();
    m_downloadLines += bytes.count('\n');
    // When the whole memory was asked the estimate takes a fixed 2000, otherwise the positions
    // used from the last live frame.
    emit downloadCounted(received, estimateDownload(received, m_downloadLines, m_wholeMemoryAsked ? 2000 : m_positionsUsed));
}

QString LoggerSession::keepInFallback(const QByteArray &dump, const Download &download)
{
    const bool endedEarly = download.end != Download::End::Whole;
    // The first folder that takes the dump wins; an empty result means none did, which
    // leaveUnchosen reports as lost.
    for (const QString &folder : std::as_const(m_fallbackFolders)) {
        // Else the next folder.
        if (const Outcome<QString> path = archiveDownload(folder, dump, download.finishedAt, endedEarly)) {
            qWarning("VIRDELO: la descarga no cupo en el archivo; se guardó en \"%s\".",
                     qPrintable(QDir::toNativeSeparators(*path)));
            return *path;
        }
    }
    return QString();
}

void LoggerSession::keep(const Download &download)
{
    // A whole download still waiting for a tail is dropped, since this download takes its place.
    m_endedWhole.reset();
    DownloadOutcome outcome;
    outcome.download = download;
    const QByteArray dump = download.dump.toLatin1();
    // The journal's own file becomes the kept download; only when that fails are the fallback
    // folders tried, and the failure is kept for the message.
    if (const Outcome<QString> kept = m_journal->finish(dump, download.finishedAt, download.end != Download::End::Whole)) {
        outcome.keptAt = *kept;
        outcome.inArchive = true;
    } else {
        outcome.archiveFailure = kept.problem();
        outcome.keptAt = keepInFallback(dump, download);
    }
    // Nothing gathered, nothing kept (the link tells a lost line itself then).
    if (dump.isEmpty())
        return;
    // A whole dump becomes the current recording, decoded anew at each opening of the window.
    if (outcome.whole()) {
        m_current.setDump(download.dump);
        // The data window opens all the same, to an empty grid.
        if (dumpRowCount(download.dump, Recording::Form::Whole) == 0)
            tell(Problem::said(
                QStringLiteral("La descarga no trajo ningún registro: la memoria del registrador estaba vacía.")));
        // Until what follows says its end marker was a damaged byte.
        m_tailPath = outcome.keptAt;
        // The outcome is kept, so that bytes arriving after the end marker can be appended and the
        // outcome told again as ended early.
        m_tailFailureTold = false;
        m_endedWhole = outcome;
    } else if (outcome.shownAtOnce()) {
        // What came whole, as the kept file shows it; a dump without even
        // that is decoded as it is, and says where it stops.
        if (!openKeptDownload(outcome))
            m_current.setDump(download.dump, Recording::Form::EndedEarly);
        // An early end also takes later bytes onto its file, but there is no whole outcome to
        // revise.
        m_tailPath = outcome.keptAt;
        m_tailFailureTold = false;
    }
    // Emitted only for a non-empty dump, because of the early return above.
    emit downloadEnded(outcome);
}

void LoggerSession::keepTail(const QByteArray &bytes)
{
    // The first bytes after a whole end turn it into an early one; m_endedWhole is emptied by that
    // call, so this happens once per download.
    if (m_endedWhole)
        endedEarlyAfterAll();
    if (m_tailPath.isEmpty())
        return; // nowhere took the download: its end is told lost with it
    // Only onto the kept file: one moved meanwhile is not made again. On
    // the disk before the next step, as the download itself was.
    AppendFile file;
    int error = file.openAppending(m_tailPath, false);
    if (!error)
        error = file.appendBytes(bytes.constData(), bytes.size());
    if (!error)
        error = file.sync();
    // After the first failure the rest stay silent, until keep clears the flag for the next
    // download.
    if (!error || std::exchange(m_tailFailureTold, true))
        return;
    tell(Problem::onFile(QStringLiteral("No se pudo añadir lo que siguió a la marca de fin a"), m_tailPath,
                         systemReason(error), error));
}

void LoggerSession::endedEarlyAfterAll()
{
    // m_endedWhole must hold an outcome here, and keepTail calls this only when it does; it is
    // left empty afterwards.
    DownloadOutcome outcome = *std::exchange(m_endedWhole, std::nullopt);
    outcome.download.end = Download::End::FewerRecords;
    // Lines minus one, never below 0: a dump with 101 newlines gives 100, and an empty one gives
    // 0.
    outcome.download.records = qMax(0, int(outcome.download.dump.count(QLatin1Char('\n'))) - 1);
    // -1 selects the wording in endedEarlyText for data that followed the end marker.
    outcome.download.reportedRecords = -1;
    // Named as ended early, in its folder; where it cannot be renamed it stays
    // under its name, and what follows still reaches it.
    if (!outcome.keptAt.isEmpty()) {
        const QFileInfo kept(outcome.keptAt);
        QString renamed;
        // 0 means the move succeeded; otherwise keptAt and m_tailPath keep the old name.
        if (moveToFreeName(outcome.keptAt, kept.absolutePath(), archiveFileName(outcome.download.finishedAt, true),
                           &renamed)
            == 0) {
            outcome.keptAt = renamed;
            m_tailPath = renamed;
        }
    }
    // The data window now shows what the kept file reads as, or else the dump decoded as ended
    // early.
    if (!openKeptDownload(outcome))
        m_current.setDump(outcome.download.dump, Recording::Form::EndedEarly);
    // Told as a problem, because downloadEnded already went out for this download as whole.
    tell(Problem::said(outcome.message()));
}

Problem LoggerSession::saveCopy(DownloadOutcome &outcome, const QString &path)
{
    // The kept file, with what came after an early end; else what the link gathered.
    QByteArray bytes = outcome.download.dump.toLatin1();
    // The file on disk is used only when it begins with the gathered dump, i.e. holds the dump
    // plus a tail; a file that was moved, replaced or cannot be read leaves the dump.
    if (QFile kept(outcome.keptAt); !outcome.keptAt.isEmpty() && kept.open(QIODevice::ReadOnly)) {
        const QByteArray onDisk = kept.readAll();
        if (onDisk.startsWith(bytes))
            bytes = onDisk;
    }
    if (const Problem failed = writeFileReplacing(path, bytes))
        return failed;
    // A copy of a download in a fallback folder moves it: the fallback file is removed and later
    // tail bytes follow to the new path. Archived files, and a copy onto the same file, stay.
    if (!outcome.inArchive && !outcome.keptAt.isEmpty() && QFileInfo(path) != QFileInfo(outcome.keptAt)) {
        QFile::remove(outcome.keptAt);
        if (m_tailPath == outcome.keptAt)
            m_tailPath = path;
        outcome.keptAt = path;
    }
    return {};
}

Outcome<SavedFile> LoggerSession::openKeptDownload(const DownloadOutcome &outcome)
{
    // Parsed from the gathered dump, under the name keptFileName gives.
    Outcome<SavedFile> file = parseSavedFile(outcome.download.dump.toLatin1(), outcome.keptFileName());
    if (file)
        m_current.setSavedFile(*file);
    return file;
}

void LoggerSession::leaveUnchosen(const DownloadOutcome &outcome)
{
    // A download kept somewhere is only logged; only one kept nowhere sets m_lostData.
    if (!outcome.keptAt.isEmpty()) {
        qWarning("VIRDELO: la descarga queda en \"%s\".", qPrintable(QDir::toNativeSeparators(outcome.keptAt)));
        return;
    }
    m_lostData = true;
    qWarning("VIRDELO: la descarga (%lld bytes) se perdió: ninguna carpeta pudo guardarla (%s).",
             qlonglong(outcome.download.dump.size()), qPrintable(outcome.archiveFailure.message));
}

void LoggerSession::setLogsLive(bool on)
{
    m_recordLive = on;
    remember(kRecordLiveKey, on);
    // Turning off ends the live log and the store, and empties the store path, so no later row
    // reaches either.
    if (!on) {
        m_live->end();
        m_store->close();
        m_store->setPath(QString());
    } else if (m_link.isConnected() && !m_live->isRecording()) {
        m_live->begin(QDateTime::currentDateTime());
        m_store->setPath(storePath());
    }
}

void LoggerSession::followConnection(bool connected)
{
    // Offered at the next start.
    if (connected)
        remember(kLastPortKey, m_link.portSettings().portName);
    if (connected && m_recordLive) {
        m_live->begin(QDateTime::currentDateTime());
        m_store->setPath(storePath());
    } else {
        // A disconnect, or a connect with recording off, ends both recordings and tells the
        // gathered failures at once, without waiting for the timer.
        m_live->end();
        m_store->close();
        tellRecordingFailures();
    }
}

void LoggerSession::takeFrame(const LiveFrame &frame)
{
    // A frame that decoded only in part is no reading.
    if (!frame.complete())
        return;
    // In UTC; the local time, which costs a look at the time zone, only for the file.
    const qint64 now = clock();
    // Rounded to the nearest whole position and held within 0 to 2000, e.g. 123.6 gives 124.
    m_positionsUsed = qBound(0, int(frame.memoryPositionsUsed() + 0.5), 2000); // for a download's estimate
    heard(now);
    m_liveHistory.add(now, frame.channels);
    if (m_alarms.watches()) {
        // m_newChanges is reused across frames and cleared, so only this frame's changes are
        // handled.
        m_newChanges.clear();
        m_alarms.check(now, frame.channels, channelValues(m_channelSettings, frame.channels), m_newChanges);
        for (const AlarmChange &change : std::as_const(m_newChanges)) {
            keepAlarm(change);
            // A new change undoes the channel's acknowledgement, so acknowledgeAlarms records it
            // and withdraws the notification again.
            m_acknowledged[size_t(change.channel - 1)] = false;
            m_notifier.notify(change, m_channelSettings);
            emit alarmChanged(change);
        }
    }
    // The readings go out whether or not they are recorded.
    emit liveReadings(now, frame.channels);
    if (!m_recordLive)
        return;
    LiveRow row;
    // Turned into local time only here, once a row is actually written.
    row.pcTime = m_localClock.at(now);
    row.loggerTime = frame.sampleTime();
    row.readings = frame.channels;
    row.battery = frame.batteryLevel();
    row.memory = frame.memoryPositionsUsed();
    if (m_alarms.watches())
        row.alarms = alarmStatesText(m_alarms.states());
    if (m_live->isRecording()) {
        if (const Problem failure = m_live->add(row))
            tellRecording(failure);
    }
    // The store takes the row even when the live log is not recording.
    if (const Problem failure = m_store->add(StoredFrame::fromRow(row)))
        tellRecording(failure);
}

void LoggerSession::tellRecording(const Problem &failure)
{
    m_recordingFailures << failure;
    // Only the first failure starts the timer, so the group is told kRecordingFailuresTogetherMs
    // after the first failure, not after the last.
    if (!m_recordingTold->isActive())
        m_recordingTold->start();
}

void LoggerSession::tellRecordingFailures()
{
    // Stopped, since a disconnect can call this before the timer fires.
    m_recordingTold->stop();
    if (!m_recordingFailures.isEmpty())
        tell(m_recordingFailures.size() == 1 ? m_recordingFailures.first() : problemsTogether(m_recordingFailures));
    m_recordingFailures.clear();
}

Problem LoggerSession::saveUserSettings(const QList<SettingEdit> &edits)
{
    // No edits means no write and no problem.
    if (edits.isEmpty())
        return {};
    const QString path = userSettingsPath();
    // A reason for the file being read-only skips writing altogether and goes straight to the
    // problem returned below.
    QString reason = userSettingsReadOnlyReason();
    int systemError = 0;
    if (reason.isEmpty()) {
        systemError = makeFolder(QFileInfo(path).absolutePath());
        if (systemError) {
            reason = systemReason(systemError);
        } else {
            QByteArray text;
            // A missing or unreadable file leaves the text empty, so the edits are applied to
            // nothing; at most kSavedFileLimit bytes are read.
            if (QFile file(path); file.open(QIODevice::ReadOnly))
                text = file.read(kSavedFileLimit);
            const Problem failed = writeFileReplacing(path, editIniText(text, edits));
            if (!failed)
                return {};
            reason = failed.why;
            systemError = failed.systemError;
        }
    }
    // Every failure ends here, keeping the reason and the system error.
    return Problem::onFile(QStringLiteral("No se pudo guardar la configuración en"), path, reason, systemError)
        .withLine(QStringLiteral("El cambio vale hasta que se cierre el programa."));
}

void LoggerSession::acceptChannelSettings(const ChannelSettings &channels)
{
    // Only what changed, against what the file says now.
    const ChannelSettings inFile = readChannelSettings(*openUserSettings(), nullptr);
    m_channelSettings = channels;
    if (const Problem failure = saveUserSettings(channelSettingEdits(inFile, channels)))
        tell(failure);
    // New limits: the next frame tells what is in alarm under them.
    m_alarms.setChannels(m_channelSettings);
    // Every acknowledgement is dropped along with the old limits.
    m_acknowledged.fill(false);
    emit channelSettingsChanged();
}

QString LoggerSession::alarmLogPath(const QDate &day) const
{
    return QDir(m_archiveFolder).filePath(alarmLogFileName(day));
}

void LoggerSession::keepAlarm(const AlarmChange &change)
{
    // The change is logged to disk before it joins the history.
    logAlarm(change);
    // A bounded history: once it holds kAlarmHistoryLimit changes, the oldest goes before the new
    // one is added.
    if (m_alarmHistory.size() >= kAlarmHistoryLimit)
        m_alarmHistory.removeFirst();
    m_alarmHistory.append(change);
}

QString LoggerSession::loggerName() const
{
    return m_link.portSettings().portName;
}

void LoggerSession::acknowledgeAlarms(int channel)
{
    const qint64 now = clock();
    for (int k = 1; k <= kChannelCount; ++k) {
        const AlarmState state = m_alarms.states()[size_t(k - 1)];
        // Channel 0 acknowledges every channel; otherwise only the one given. Channels that are
        // clear or already acknowledged are skipped, so acknowledging twice records nothing.
        if ((channel != 0 && k != channel) || state == AlarmState::Clear || m_acknowledged[size_t(k - 1)])
            continue;
        m_acknowledged[size_t(k - 1)] = true;
        AlarmChange a;
        a.ms = now;
        a.channel = k;
        // The acknowledgement is kept as a change whose state and was are both the current state,
        // with acknowledged set.
        a.state = a.was = state;
        a.acknowledged = true;
        keepAlarm(a);
        // The channel's desktop notification is closed as well.
        m_notifier.withdraw(k);
        emit alarmAcknowledged(a);
    }
}

void LoggerSession::logAlarm(const AlarmChange &change)
{
    // A change is rare: the file is opened for each, so that a new day gets
    // its own, and another instance's rows interleave whole.
    const QString path = alarmLogPath(QDateTime::fromMSecsSinceEpoch(change.ms).date());
    AppendFile file;
    bool fresh = false;
    // makeFolder runs before opening, so a missing archive folder is made rather than losing the
    // row.
    int error = makeFolder(m_archiveFolder);
    if (!error)
        error = file.openAppending(path, true, &fresh);
    QByteArray bytes = alarmLogRow(change, m_channelSettings);
    if (fresh)
        bytes.prepend(alarmLogHeading() + "\r\n");
    if (!error)
        error = file.appendBytes(bytes.constData(), bytes.size());
    if (!error)
        error = file.sync();
    if (!error) {
        // A row that goes through arms the failure message again.
        m_alarmLogFailureTold = false;
        return;
    }
    // Told once until a row goes through again.
    if (!m_alarmLogFailureTold)
        tell(Problem::onFile(QStringLiteral("No se pudo anotar la alarma en"), path, systemReason(error), error, u""));
    m_alarmLogFailureTold = true;
}

Problem LoggerSession::refuseWhileDownloading() const
{
    // The request gap is part of the download: the link is in download mode.
    if (m_link.mode() == LoggerLink::Mode::Download)
        return Problem::said(QStringLiteral("No se puede abrir un archivo mientras se descargan datos."));
    return {};
}

Outcome<SavedFile> LoggerSession::openSavedFile(const QString &path)
{
    // In download mode the request is refused before anything is read.
    if (const Problem refused = refuseWhileDownloading())
        return refused;
    Outcome<SavedFile> file = readSavedFile(path);
    // Only a file read without error replaces what the data window shows.
    if (file)
        m_current.setSavedFile(*file);
    return file;
}

Outcome<SavedFile> LoggerSession::openStoreSpan(const QString &storePath, qint64 fromMs, qint64 toMs,
                                                const QString &name)
{
    if (const Problem refused = refuseWhileDownloading())
        return refused;
    Outcome<SavedFile> file = storeSpanAsFile(storePath, fromMs, toMs, name);
    if (file)
        m_current.setSavedFile(*file);
    return file;
}

Outcome<SavedFile> LoggerSession::openLiveLog(const QString &path) const
{
    Outcome<SavedFile> file = readSavedFile(path);
    // Any other readable kind is refused as not a live log; nothing here changes the current
    // recording.
    if (file && file->kind != SavedFile::Kind::Live)
        return notALiveLog(path);
    return file;
}
