// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder as a service runs it: `virdelo --headless` with no display,
// two of them at once on two simulated loggers, each ended by SIGTERM.

#include "data/savedfile.h"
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

    void start(const QStringList &extra)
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
        app.start(qEnvironmentVariable("VIRDELO"), QStringList{QStringLiteral("--headless"), QStringLiteral("--port"), device} + extra);
    }
    // The live frames the trace shows decoded whole.
    int framesTraced() const { return int(log().count(QStringLiteral("trama en vivo: "))); }
    qint64 inProgressSize() const
    {
        const QStringList f = files(QStringLiteral("descarga-en-curso-*"));
        return f.isEmpty() ? 0 : QFileInfo(QDir(folder()).filePath(f.first())).size();
    }
    void terminate()
    {
        ::kill(pid_t(app.processId()), SIGTERM);
    }
};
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
};

QTEST_GUILESS_MAIN(TestRecorder)
#include "tst_recorder.moc"
