// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder as a service runs it: `virdelo --headless` with no display,
// two of them at once on two simulated loggers, each ended by SIGTERM.

#include "data/recordingstore.h"
#include "data/savedfile.h"
#include "data/storetrend.h"
#include "session/session.h"
#include "testsupport/outcomes.h"
#include "downloadtrace.h"
#include "simprocess.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <limits>

namespace {
// One logger and its recorder, each in a home of its own.
struct RecorderRun {
    SimProcess sim;
    QString device;
    QTemporaryDir home;
    QProcess app;
    QString sentPath() const { return home.filePath(QStringLiteral("enviado.txt")); }
    QString errPath() const { return home.filePath(QStringLiteral("stderr.txt")); }
    QString folder() const { return home.filePath(QStringLiteral("VIRDELO/descargas")); }
    QString log() const { return QString::fromUtf8(readFile(errPath())); }
    QStringList files(const QString &pattern) const { return QDir(folder()).entryList({pattern}, QDir::Files); }

    // `wrapper`: a command the program is started under, its arguments after.
    void start(const QStringList &extra, const QStringList &wrapper = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No display of any kind: a window would abort the program.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("virdelo.info=true"));
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            env.insert(QLatin1String(name), home.path());
        app.setProcessEnvironment(env);
        app.setStandardErrorFile(errPath(), QIODevice::Append);
        QStringList command = wrapper + QStringList{qEnvironmentVariable("VIRDELO"), QStringLiteral("--headless"),
                                                    QStringLiteral("--port"), device}
                              + extra;
        app.start(command.takeFirst(), command);
    }
    // The live frames the trace shows decoded whole.
    int framesTraced() const { return int(log().count(QStringLiteral("trama en vivo: "))); }
    qint64 inProgressSize() const
    {
        const QStringList f = files(QStringLiteral("descarga-en-curso-*"));
        return f.isEmpty() ? 0 : QFileInfo(QDir(folder()).filePath(f.first())).size();
    }
    QString storePath() const { return QDir(folder()).filePath(LoggerSession::storeFileName(device)); }
    void terminate()
    {
        ::kill(pid_t(app.processId()), SIGTERM);
    }
};

// Runs the command after it with a small file system of its own mounted on
// $0, passes SIGTERM on, and copies what it left there to "$0.copia" once
// it ended, for the file system goes with it.
constexpr char kSmallDisk[] = R"(mount -t tmpfs -o size=16m tmpfs "$0" || exit 1
trap 'kill -TERM $p' TERM
"$@" & p=$!
wait $p; rc=$?
if [ $rc -gt 128 ]; then wait $p; rc=$?; fi
cp -R "$0/descargas" "$0.copia"
exit $rc)";

// Every frame of the store, in order.
std::vector<StoredFrame> storedFrames(const QString &path)
{
    RecordingStore store;
    if (const Problem failed = store.open(path, false))
        qFatal("%s", qPrintable(failed.message));
    return mustHave(store.frames(0, std::numeric_limits<qint64>::max()));
}

} // namespace

class TestRecorder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("VIRDELO").isEmpty())
            QSKIP("VIRDELO names no program");
    }

    // Two recorders record their own loggers' frames; SIGTERM ends each with
    // every frame it decoded in its live log. Started again with --download
    // and ended mid-download, each keeps exactly the part its logger sent,
    // as partial, with nothing left in progress; neither crosses the other.
    void twoRecordersEndedBySigterm()
    {
        RecorderRun a, b;
        for (RecorderRun *r : {&a, &b}) {
            // The second logger's clock an hour ahead: its dump is not the first's.
            r->device = r->sim.start({QStringLiteral("--interval"), QStringLiteral("100"), QStringLiteral("--samples"),
                                      QStringLiteral("2000"), QStringLiteral("--baud"), QStringLiteral("384000"),
                                      QStringLiteral("--clock-offset"), QString::number(r == &a ? 0 : 3600),
                                      QStringLiteral("--dump-file"), r->sentPath()});
            QVERIFY(!r->device.isEmpty());
            r->start({});
            QVERIFY(r->app.waitForStarted(5000));
        }
        QTRY_VERIFY_WITH_TIMEOUT(a.framesTraced() >= 6 && b.framesTraced() >= 6, 20000);
        for (RecorderRun *r : {&a, &b})
            r->terminate();
        for (RecorderRun *r : {&a, &b}) {
            QVERIFY(r->app.waitForFinished(10000));
            QCOMPARE(r->app.exitStatus(), QProcess::NormalExit);
            QVERIFY2(r->app.exitCode() == 0, qPrintable(r->log()));
            const QStringList logs = r->files(QStringLiteral("en-vivo-*.csv"));
            QCOMPARE(logs.size(), 1);
            const SavedFile live = mustHave(readSavedFile(QDir(r->folder()).filePath(logs.first())));
            QVERIFY2(live.damage.message.isEmpty(), qPrintable(live.damage.message));
            QCOMPARE(live.recording.sampleCount(), r->framesTraced());
        }

        constexpr qint64 kPartway = 40'000;
        for (RecorderRun *r : {&a, &b}) {
            r->start({QStringLiteral("--download")});
            QVERIFY(r->app.waitForStarted(5000));
        }
        QTRY_VERIFY_WITH_TIMEOUT(a.inProgressSize() >= kPartway && b.inProgressSize() >= kPartway, 30000);
        for (RecorderRun *r : {&a, &b})
            r->terminate();
        for (RecorderRun *r : {&a, &b}) {
            QVERIFY(r->app.waitForFinished(10000));
            QVERIFY2(r->app.exitCode() == 0, qPrintable(r->log()));
            QVERIFY(r->files(QStringLiteral("descarga-en-curso-*")).isEmpty());
            const QStringList partials = r->files(QStringLiteral("descarga-parcial-*"));
            QCOMPARE(partials.size(), 1);
            const QString path = QDir(r->folder()).filePath(partials.first());
            const QByteArray kept = readFile(path);
            QVERIFY(kept.size() >= kPartway);
            QVERIFY(readFile(r->sentPath()).startsWith(kept));
            QVERIFY(!readFile((r == &a ? b : a).sentPath()).startsWith(kept.left(30)));
            checkHoldsTracedSteps(kept, r->log(), false);
            QVERIFY2(r->log().contains(QStringLiteral("se guardaron en \"%1\"").arg(path)), qPrintable(r->log()));
        }
    }
    // The recorder writing its store while a trend follows it from this
    // process, looking every second as the window does: no look fails (no
    // lock error), the trend never loses a frame it had, and at the end it
    // sees every frame the recorder decoded, each as the live log has it.
    // VIRDELO_SOAK_SECONDS makes it last longer (1800: half an hour).
    void aTrendFollowsTheRecordersStore()
    {
        const int seconds = qEnvironmentVariableIsSet("VIRDELO_SOAK_SECONDS")
                                ? qEnvironmentVariableIntValue("VIRDELO_SOAK_SECONDS")
                                : 15;
        RecorderRun r;
        r.device = r.sim.start({QStringLiteral("--interval"), QStringLiteral("100")});
        QVERIFY(!r.device.isEmpty());
        r.start({});
        QVERIFY(r.app.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(r.storePath()) && r.framesTraced() >= 3, 20000);
        StoreTrend trend;
        QTRY_VERIFY_WITH_TIMEOUT(!trend.open(r.storePath()), 5000);
        qint64 seen = trend.framesAdded(), looks = 0;
        QStringList failures;
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            trend.refresh();
            std::vector<ColumnSummary> columns;
            trend.columns(double(trend.firstMs()), double(trend.lastMs() - trend.firstMs() + 1) / 800, 800, columns);
            if (const Problem failed = trend.takeFailure())
                failures << failed.message;
            if (trend.framesAdded() < seen)
                failures << QStringLiteral("%1 frames after %2").arg(trend.framesAdded()).arg(seen);
            seen = trend.framesAdded();
            ++looks;
        });
        look.start(1000);
        QTest::qWait(seconds * 1000);
        r.terminate();
        QVERIFY(r.app.waitForFinished(10000));
        QVERIFY2(r.app.exitCode() == 0, qPrintable(r.log()));
        look.stop();
        trend.refresh();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        QVERIFY(looks >= seconds / 2); // a second apart, on a busy machine fewer
        const int traced = r.framesTraced();
        QVERIFY(traced >= seconds * 5);
        QCOMPARE(trend.framesAdded(), qint64(traced));
        const std::vector<StoredFrame> stored = storedFrames(r.storePath());
        const SavedFile live = mustHave(readSavedFile(QDir(r.folder()).filePath(r.files(QStringLiteral("en-vivo-*.csv")).value(0))));
        QCOMPARE(qsizetype(stored.size()), qsizetype(live.recording.sampleCount()));
        for (size_t i = 0; i < stored.size(); ++i)
            QCOMPARE(stored[i].readings, live.recording.readings.at(qsizetype(i)));
        qInfo("%d s, %lld looks, %d frames", seconds, looks, traced);
    }

    // The archive on a small file system of its own, filled while the
    // recorder writes and then freed: the full disk is told once, the
    // frames that came meanwhile are a gap in the store, and every other
    // frame is there.
    void aFullDiskIsToldOnceAndTheGapKept()
    {
        if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")}) != 0)
            QSKIP("no user namespaces here to mount a small file system in");
        RecorderRun r;
        r.device = r.sim.start({QStringLiteral("--interval"), QStringLiteral("100")});
        QVERIFY(!r.device.isEmpty());
        const QString archive = r.home.filePath(QStringLiteral("VIRDELO"));
        QVERIFY(QDir().mkpath(archive));
        // The file system is seen only by the recorder; this process reaches
        // it through the recorder's root.
        r.start({}, {QStringLiteral("unshare"), QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                     QString::fromLatin1(kSmallDisk), archive});
        QVERIFY(r.app.waitForStarted(5000));
        const QString inside = QStringLiteral("/proc/%1/root").arg(r.app.processId()) + r.folder();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(inside + QStringLiteral("/") + QFileInfo(r.storePath()).fileName())
                                     && r.framesTraced() >= 20,
                                 20000);
        const QString filler = inside + QStringLiteral("/relleno");
        {
            QFile fill(filler);
            QVERIFY(fill.open(QIODevice::WriteOnly));
            const QByteArray block(64 * 1024, '\0');
            while (fill.write(block) == block.size() && fill.flush()) {
            }
        }
        const QString full = QStringLiteral("el disco está lleno");
        QTRY_VERIFY_WITH_TIMEOUT(r.log().contains(full), 10000);
        const int tracedWhenFull = r.framesTraced();
        QTRY_VERIFY_WITH_TIMEOUT(r.framesTraced() >= tracedWhenFull + 30, 10000);
        QVERIFY(QFile::remove(filler));
        // Tried again after ten seconds of frames; then some written.
        const int tracedWhenFreed = r.framesTraced();
        QTRY_VERIFY_WITH_TIMEOUT(r.framesTraced() >= tracedWhenFreed + 150, 30000);
        r.terminate();
        QVERIFY(r.app.waitForFinished(10000));
        QVERIFY2(r.app.exitCode() == 0, qPrintable(r.log()));
        // One message for the live log and the store, whichever failed first.
        QCOMPARE(r.log().count(QStringLiteral("virdelo: No se pudo")), 1);
        QVERIFY2(r.log().contains(full), qPrintable(r.log()));
        const QString copy = archive + QStringLiteral(".copia/") + QFileInfo(r.storePath()).fileName();
        const std::vector<StoredFrame> stored = storedFrames(copy);
        RecordingStore store;
        QVERIFY(!store.open(copy, false));
        const std::vector<RecordingStore::Gap> gaps = mustHave(store.gaps(0, std::numeric_limits<qint64>::max()));
        QCOMPARE(gaps.size(), size_t(1));
        QVERIFY(gaps[0].lost >= 30);
        QCOMPARE(qint64(stored.size()) + gaps[0].lost, qint64(r.framesTraced()));
        // The frames on either side of the gap are there.
        QVERIFY(stored.front().pcMs <= gaps[0].afterMs && stored.back().pcMs >= gaps[0].beforeMs);
        qInfo("%zu frames kept, %lld in the gap", stored.size(), gaps[0].lost);
    }
};

QTEST_GUILESS_MAIN(TestRecorder)
#include "tst_recorder.moc"
