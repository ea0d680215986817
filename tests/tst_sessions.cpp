// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Two loggers in one program: each session owns its line and its folder,
// and its live log, alarms and downloads never reach the other's.

#include "dumpbuilder.h"
#include "testsupport/outcomes.h"
#include "framebuilder.h"
#include "testfiles.h"
#include "data/savedfile.h"
#include "link/loggerlink.h"
#include "session/session.h"
#include "testsupport/fakeserialport.h"
#include "testsupport/quicktimings.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// One logger: its port and its session, recording into `folder`.
struct Logger {
    FakeSerialPort *port = new FakeSerialPort; // the session's
    LoggerSession session{port};
    LoggerLink &link = session.link();
    QList<AlarmChange> alarms;
    QList<DownloadOutcome> downloads;

    Logger(const QString &portName, const QString &folder)
    {
        link.setTimings(quickTimings());
        link.lineClock = [] { return qint64(0); }; // what is fed comes without pauses
        PortSettings s = link.portSettings();
        s.portName = portName;
        link.setPortSettings(s);
        session.setArchiveFolder(folder);
        QObject::connect(&session, &LoggerSession::alarmChanged, &session, [this](const AlarmChange &c) { alarms << c; });
        QObject::connect(&session, &LoggerSession::downloadEnded, &session,
                         [this](const DownloadOutcome &o) { downloads << o; });
    }
    QStringList files(const QString &pattern) const
    {
        return QDir(session.archiveFolder()).entryList({pattern}, QDir::Files);
    }
};
} // namespace

class TestSessions : public QObject {
    Q_OBJECT
private slots:
    void twoLoggersDoNotCross()
    {
        QTemporaryDir dir;
        writeSettings(QStringLiteral("[canales]\n1\\nombre=mufla\n1\\conversion=lm35\n1\\alarma_alta=85\n"));
        Logger hot(QStringLiteral("/dev/ttyUSB0"), dir.filePath(QStringLiteral("uno")));
        Logger cool(QStringLiteral("/dev/ttyUSB1"), dir.filePath(QStringLiteral("dos")));
        for (Logger *l : {&hot, &cool}) {
            l->session.toggleConnection();
            QVERIFY(l->session.isConnected());
        }
        // Frames to each in turn: the first past its alarm limit, the other not.
        for (int i = 0; i < 3; ++i) {
            hot.port->feed(FrameBuilder().channel(1, 860 + i).records(2).build());
            cool.port->feed(FrameBuilder().channel(1, 700 + i).records(4).build());
        }
        const QByteArray hotDump = dumpOf({11, 12, 13});
        const QByteArray coolDump = dumpOf({21, 22, 23, 24, 25});
        for (Logger *l : {&hot, &cool})
            l->session.requestDownload(false);
        QTRY_VERIFY(!hot.link.inRequestGap() && !cool.link.inRequestGap());
        // Interleaved, byte runs of each.
        for (qsizetype at = 0; at < qMax(hotDump.size(), coolDump.size()); at += 50) {
            hot.port->feed(hotDump.mid(at, 50));
            cool.port->feed(coolDump.mid(at, 50));
        }
        QTRY_VERIFY(hot.downloads.size() == 1 && cool.downloads.size() == 1);

        for (auto [l, dump, readings] : {std::tuple{&hot, hotDump, 860}, std::tuple{&cool, coolDump, 700}}) {
            QVERIFY(l->downloads.first().whole());
            const QStringList kept = l->files(QStringLiteral("descarga-*.txt"));
            QCOMPARE(kept.size(), 1);
            QCOMPARE(readFile(QDir(l->session.archiveFolder()).filePath(kept.first())), dump);
            const QStringList live = l->files(QStringLiteral("en-vivo-*.csv"));
            QCOMPARE(live.size(), 1);
            const SavedFile log = mustHave(readSavedFile(QDir(l->session.archiveFolder()).filePath(live.first())));
            QVERIFY2(log.damage.message.isEmpty(), qPrintable(log.damage.message));
            QCOMPARE(log.recording.sampleCount(), 3);
            for (int i = 0; i < 3; ++i)
                QCOMPARE(log.recording.readings.at(i).at(0), readings + i);
        }
        QCOMPARE(hot.alarms.size(), 1);
        QCOMPARE(hot.alarms.first().channel, 1);
        QVERIFY(cool.alarms.isEmpty());
        QCOMPARE(hot.files(QStringLiteral("alarmas-*")).size(), 1);
        QVERIFY(cool.files(QStringLiteral("alarmas-*")).isEmpty());
    }

    // Without any window: the session tells since when its logger has been
    // silent (on its own clock), and an activation of the main window, when
    // told of one, leaves a running download, which is kept.
    void sessionWatchesTheLineAndDecidesActivation()
    {
        QTemporaryDir dir;
        Logger one(QStringLiteral("/dev/ttyUSB0"), dir.path());
        qint64 now = 1'765'000'000'000;
        one.session.clock = [&now] { return now; };
        QSignalSpy silent(&one.session, &LoggerSession::lineSilent);
        one.session.toggleConnection();
        one.port->feed(FrameBuilder().records(3).build());
        const qint64 heardAt = now;
        now += 7000;
        one.port->feed(FrameBuilder().build().left(20)); // bytes, no whole frame
        auto *watch = one.session.findChild<QTimer *>(QStringLiteral("silenceTimer"));
        QVERIFY(watch && watch->isActive());
        watch->start(0);
        QTRY_COMPARE(silent.size(), 1);
        QCOMPARE(silent.first().first().toLongLong(), heardAt);

        const QByteArray dump = dumpOf({31, 32, 33});
        one.session.requestDownload(false);
        QTRY_VERIFY(!one.link.inRequestGap());
        one.port->feed(dump.left(60));
        QVERIFY(one.session.isDownloading());
        one.session.mainWindowActivated();
        QVERIFY(!one.session.isDownloading());
        QTRY_COMPARE(one.downloads.size(), 1);
        QCOMPARE(one.downloads.first().download.end, Download::End::Abandoned);
        QCOMPARE(readFile(one.downloads.first().keptAt), dump.left(60));
    }
};

QTEST_GUILESS_MAIN(TestSessions)
#include "tst_sessions.moc"
