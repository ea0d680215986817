// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing downloaded is lost: the archive of every download (whole or cut
// short), reading saved downloads and exports back, what a file that is not
// ours gets, CSV, and the chart's picture and PDF in files.

#include "appfixture.h"
#include "testsupport/outcomes.h"
#include "dumpbuilder.h"
#include "testfiles.h"
#include "testsupport/parts.h"
#ifndef Q_OS_WIN
#include "testsupport/processlimits.h"
#endif
#include "framebuilder.h"
#include "core/files.h"
#include "data/archive.h"
#include "data/csvexport.h"
#include "data/downloadjournal.h"
#include "data/export.h"
#include "data/livelog.h"
#include "data/savedfile.h"
#include "pdfcheck.h"
#include "widgets/channelplot.h"
#include "windows/stringgrid.h"
#include "widgets/colourbutton.h"
#include "widgets/piegauge.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <optional>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {
const QString kHeader = QStringLiteral(" 04/12/31 07:55:23  2"); // 31/12/2004 23:55:07, every 5 minutes


// RFC 4180 rows of a text without quoted fields.
QList<QStringList> csvRows(const QByteArray &csv)
{
    QList<QStringList> rows;
    for (const QByteArray &line : csv.split('\n')) {
        if (line.isEmpty())
            continue;
        if (!line.endsWith('\r'))
            return {};
        rows << QString::fromUtf8(line.chopped(1)).split(QLatin1Char(','));
    }
    return rows;
}
} // namespace

class TestArchive : public QObject {
    Q_OBJECT
    AppFixture app;
    QTemporaryDir dir;

    QString folder() const { return app.windows->archiveFolder(); }
    // The downloads kept (the live logs beside them are not downloads).
    QStringList archived() const { return QDir(folder()).entryList({QStringLiteral("descarga*")}, QDir::Files, QDir::Name); }

    // The data window's export of what it shows now.
    QByteArray exportShown() const { return exportText(app.data->cells(), app.data->recording().rowCount); }

    // Opens `path` as the user would and runs `inside` while the data window shows it.
    void openAndLook(const QString &path, std::function<void()> inside)
    {
        bool shown = false;
        QTimer::singleShot(0, this, [&] {
            shown = app.data->isVisible();
            inside();
            app.data->close();
        });
        app.windows->openFile(path);
        QVERIFY(shown);
    }

    void request()
    {
        runGuarded([this] { app.main->onDownloadClicked(); });
        QTRY_VERIFY(!app.link->inRequestGap());
    }

private slots:
    void init()
    {
        app.setUp();
        // What a case feeds comes without a pause on the line, however long a
        // window takes to open on a loaded machine (wine takes hundreds of ms).
        app.link->lineClock = [] { return qint64(0); };
    }
    void cleanup() { app.tearDown(); }

    // --- the archive --------------------------------------------------------
    void archiveNamesSayWhenAndWhether_data()
    {
        QTest::addColumn<bool>("partial");
        QTest::addColumn<QString>("name");
        QTest::newRow("whole") << false << "descarga-2026-12-12-093507.txt";
        QTest::newRow("ended early") << true << "descarga-parcial-2026-12-12-093507.txt";
    }
    void archiveNamesSayWhenAndWhether()
    {
        QFETCH(bool, partial);
        QFETCH(QString, name);
        const QDateTime when(QDate(2026, 12, 12), QTime(9, 35, 7));
        QCOMPARE(archiveFileName(when, partial), name);
        const QString first = mustHave(archiveDownload(dir.path(), "12A", when, partial));
        const QString second = mustHave(archiveDownload(dir.path(), "34A", when, partial));
        QCOMPARE(QFileInfo(first).fileName(), name);
        QVERIFY(second != first); // a second download in the same second keeps the first
        QCOMPARE(readFile(first), QByteArray("12A"));
        QCOMPARE(readFile(second), QByteArray("34A"));
    }

    void finishedDownloadIsArchivedBeforeTheDataWindowShows()
    {
        app.toggleConnection();
        request();
        const QByteArray dump = dumpOf({5, 1000, 7});
        app.port->feed(dump.chopped(1));
        QStringList archivedWhenShown;
        app.port->feed("A");
        QTimer::singleShot(0, this, [&] {
            if (app.data->isVisible())
                archivedWhenShown = archived();
            app.data->close();
        });
        QTRY_VERIFY(!archivedWhenShown.isEmpty());
        QCOMPARE(archivedWhenShown.size(), 1);
        QVERIFY(archivedWhenShown.first().startsWith(QLatin1String("descarga-2")));
        QCOMPARE(readFile(QDir(folder()).filePath(archivedWhenShown.first())), dump);
        QVERIFY(app.errors.isEmpty());
    }

    void archiveFailureIsShownAndTheDataWindowStillOpens()
    {
        // The archive folder cannot be made: a file stands where it should be.
        const QString blocked = dir.filePath(QStringLiteral("ocupado"));
        QVERIFY(writeFile(blocked, "x"));
        app.windows->setArchiveFolder(blocked + QStringLiteral("/descargas"));
        app.toggleConnection();
        request();
        const QByteArray dump = dumpOf({5, 6});
        app.port->feed(dump.chopped(1));
        bool shown = false;
        app.port->feed("A");
        QTimer::singleShot(0, this, [&] {
            shown = app.data->isVisible();
            app.data->close();
        });
        QTRY_VERIFY(shown);
        // The journal's failure when the first bytes came, then the archive's at the end.
        QCOMPARE(app.errors.size(), 2);
        for (const QString &error : std::as_const(app.errors))
            QVERIFY2(error.startsWith(QStringLiteral("No se pudo guardar la descarga en \"%1")
                                          .arg(QDir::toNativeSeparators(blocked + QStringLiteral("/descargas/descarga-")))),
                     qPrintable(error));
        QVERIFY2(app.errors.first().endsWith(QStringLiteral("La descarga sigue; se intentará guardarla entera al terminar.")),
                 qPrintable(app.errors.first()));
        QCOMPARE(app.current->dump().toLatin1(), dump);
    }

    // "Nueva descarga" downloads again without a restart, before the first
    // download and after it alike; the new data replace the shown ones and
    // both are in the archive. The pie's tooltip tells how far it got.
    void newDownloadWithoutRestarting()
    {
        QVERIFY(!part<QAction>(app.main, "newDownloadAction")->isEnabled()); // not connected
        app.toggleConnection();
        QVERIFY(part<QAction>(app.main, "newDownloadAction")->isEnabled());
        FrameBuilder frame;
        frame.memoryHigh = 0;
        frame.memoryLow = 31 + 32 * 3; // three positions used
        app.port->feed(frame.build());
        for (const QList<int> &values : {QList<int>{5, 6, 7, 8}, QList<int>{900, 901, 902, 903}}) {
            app.port->written.clear();
            part<QAction>(app.main, "newDownloadAction")->trigger();
            QVERIFY(!part<QAction>(app.main, "newDownloadAction")->isEnabled()); // one at a time
            QTRY_VERIFY(!app.link->inRequestGap());
            QCOMPARE(app.port->written, QByteArray("8X"));
            const QByteArray dump = dumpOf(values);
            app.port->feed(dump.left(2 * 98));
            const QString tip = part<PieGauge>(app.main, "downloadProgress")->toolTip();
            QVERIFY2(tip.startsWith(QStringLiteral("Descarga en curso: 196 bytes, 1 registros de unos 4; faltan unos ")),
                     qPrintable(tip));
            app.port->feed(dump.mid(2 * 98).chopped(1));
            QString shown;
            app.port->feed("A"); // the data window opens once this event is over
            QTimer::singleShot(0, this, [&] {
                shown = part<StringGrid>(app.data, "grid")->cell(3, 1);
                app.data->close();
            });
            QTRY_COMPARE(shown, QString::number(values.first()));
            QCOMPARE(part<ColourButton>(app.main, "downloadButton")->captionOff(), QStringLiteral("              VER DATOS"));
            QTRY_VERIFY(part<QAction>(app.main, "newDownloadAction")->isEnabled());
        }
        QCOMPARE(archived().size(), 2);
        QVERIFY(app.errors.isEmpty());
    }

    // A logger with nothing in memory: the data window opens to its heading
    // row as before, and the user is told why it is empty; a download with
    // records says nothing.
    void downloadWithoutRecordsIsToldSo_data()
    {
        QTest::addColumn<QList<int>>("values"); // the last is the closing row
        QTest::addColumn<int>("messages");
        QTest::newRow("closing row alone") << QList<int>{7} << 1;
        QTest::newRow("one sample") << QList<int>{5, 7} << 0;
    }
    void downloadWithoutRecordsIsToldSo()
    {
        QFETCH(QList<int>, values);
        QFETCH(int, messages);
        app.toggleConnection();
        request();
        app.port->feed(dumpOf(values).chopped(1));
        int rows = -1;
        app.port->feed("A");
        QTimer::singleShot(0, this, [&] {
            rows = app.data->isVisible() ? app.data->recording().rowCount : -2;
            app.data->close();
        });
        QTRY_COMPARE(rows, int(values.size()) - 1);
        QCOMPARE(archived().size(), 1);
        QCoreApplication::processEvents(); // what was told later
        QCOMPARE(app.errors.size(), messages);
        if (messages)
            QCOMPARE(app.errors.first(),
                     QStringLiteral("La descarga no trajo ningún registro: la memoria del registrador estaba vacía."));
    }

    void escapeAbandonsARunningDownload()
    {
        app.toggleConnection();
        QVERIFY(!part<QAction>(app.main, "abandonDownloadAction")->isEnabled());
        part<QAction>(app.main, "newDownloadAction")->trigger();
        QTRY_VERIFY(!app.link->inRequestGap());
        QVERIFY(part<QAction>(app.main, "abandonDownloadAction")->isEnabled());
        const QByteArray received = dumpOf({5, 1000, 7}).left(150);
        app.port->feed(received);
        part<QAction>(app.main, "abandonDownloadAction")->trigger();
        QCOMPARE(app.link->mode(), LoggerLink::Mode::Live);
        QVERIFY(!part<PieGauge>(app.main, "downloadProgress")->isVisible());
        QCOMPARE(archived().size(), 1);
        QCOMPARE(readFile(QDir(folder()).filePath(archived().first())), received);
        QTRY_COMPARE(app.errors.size(), 1);
        QVERIFY(app.errors.first().contains(QLatin1String("descarga-parcial-")));
    }

    // Every way out of a running download keeps what came, and says where.
    void everyWayOutKeepsWhatCame_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("told"); // how the message begins
        const QString cut = QStringLiteral("La descarga se interrumpió antes de terminar.\nLos datos recibidos se guardaron en");
        QTest::newRow("line lost") << "line" << "Se perdió la conexión";
        QTest::newRow("user disconnects") << "switch" << cut;
        QTest::newRow("main window activated") << "activation" << cut;
        QTest::newRow("application closes") << "close" << cut;
        QTest::newRow("download requested again") << "again" << cut;
    }
    void everyWayOutKeepsWhatCame()
    {
        QFETCH(QString, how);
        QFETCH(QString, told);
        app.toggleConnection();
        request();
        const QByteArray received = dumpOf({5, 1000, 7}).left(150);
        app.port->feed(received.left(100));
        app.port->feed(received.mid(100));
        QSignalSpy interrupted(app.link, &LoggerLink::downloadEndedEarly);
        if (how == QLatin1String("line"))
            app.port->loseDevice();
        else if (how == QLatin1String("switch"))
            app.toggleConnection();
        else if (how == QLatin1String("activation"))
            app.main->onActivated();
        else if (how == QLatin1String("close"))
            app.main->onClosing();
        else
            runGuarded([this] { app.main->onDownloadClicked(); });
        QCOMPARE(interrupted.size(), 1);
        QCOMPARE(archived().size(), 1);
        const QString path = QDir(folder()).filePath(archived().first());
        QVERIFY(archived().first().startsWith(QLatin1String("descarga-parcial-")));
        QCOMPARE(readFile(path), received);
        QVERIFY(!app.data->isVisible());
        QTRY_COMPARE(app.errors.size(), 1);
        QVERIFY2(app.errors.first().startsWith(told), qPrintable(app.errors.first()));
        QVERIFY2(app.errors.first().endsWith(QStringLiteral(" \"%1\".").arg(QDir::toNativeSeparators(path))),
                 qPrintable(app.errors.first()));
        QTRY_VERIFY(!app.link->inRequestGap());
    }

    // A damaged byte read as the end marker, before the records the logger
    // reported: the download is kept as partial with every byte that follows
    // it at once, the user is told how many of how many came, and the data
    // window shows the records that came whole.
    void earlyEndMarkerKeepsEveryByte()
    {
        app.toggleConnection();
        app.port->feed(FrameBuilder().records(5).build());
        request();
        const QByteArray dump = dumpOf({11, 12, 13, 14, 15, 15});
        const qsizetype stray = dump.indexOf(recordOf(13).toLatin1()) + 10;
        QByteArray sent = dump;
        sent[stray] = 'A';
        app.port->feed(sent.left(stray));
        app.port->feed("A");
        int rows = -1;
        bool closed = false;
        QTimer::singleShot(0, this, [&] {
            rows = app.data->isVisible() ? app.data->recording().rowCount : -1;
            const QByteArray rest = sent.mid(stray + 1);
            for (qsizetype at = 0; at < rest.size() - 1; at += 14)
                app.port->feed(rest.mid(at, qMin<qsizetype>(14, rest.size() - 1 - at)));
            app.port->feed("A");
            app.data->close();
            closed = true;
        });
        QTRY_VERIFY(closed);
        QCOMPARE(rows, 2);
        QCOMPARE(archived().size(), 1);
        QVERIFY2(archived().first().startsWith(QLatin1String("descarga-parcial-")), qPrintable(archived().first()));
        QCOMPARE(readFile(QDir(folder()).filePath(archived().first())), sent);
        QTRY_COMPARE(app.errors.size(), 1);
        QVERIFY2(app.errors.first().startsWith(QStringLiteral("La descarga terminó antes de tiempo: 2 de 5 registros.")),
                 qPrintable(app.errors.first()));
        QCOMPARE(app.port->written, QByteArray("8Xxx"));
    }

    // An early end before any record came whole is kept and told all the
    // same; the data window decodes what there is.
    void earlyEndBeforeAnyWholeRecordIsStillTold()
    {
        app.toggleConnection();
        app.port->feed(FrameBuilder().records(5).build());
        request();
        app.port->feed((kHeader + QStringLiteral("\r\n000123")).toLatin1());
        app.port->feed("A");
        QTimer::singleShot(0, this, [this] { app.data->close(); });
        QTRY_VERIFY(std::any_of(app.errors.cbegin(), app.errors.cend(), [](const QString &e) {
            return e.startsWith(QStringLiteral("La descarga terminó antes de tiempo: 0 de 5 registros."));
        }));
        QCOMPARE(archived().size(), 1);
        QVERIFY(archived().first().startsWith(QLatin1String("descarga-parcial-")));
    }

    // Each receive step is in the in-progress file before the next is handled;
    // the end marker renames it into the archive.
    void downloadIsOnDiskAsItArrives()
    {
        app.toggleConnection();
        request();
        const QByteArray dump = dumpOf({5, 1000, 7});
        QByteArray sent;
        for (qsizetype at = 0; at < dump.size() - 1; at += 37) {
            const QByteArray step = dump.mid(at, qMin<qsizetype>(37, dump.size() - 1 - at));
            app.port->feed(step);
            sent += step;
            QCOMPARE(archived().size(), 1);
            QVERIFY(isInProgressFileName(archived().first()));
            QCOMPARE(readFile(QDir(folder()).filePath(archived().first())), sent);
        }
        QTimer::singleShot(0, this, [this] { app.data->close(); });
        app.port->feed("A");
        QTRY_VERIFY(!app.data->isVisible());
        QCOMPARE(archived().size(), 1);
        QVERIFY(archived().first().startsWith(QLatin1String("descarga-2")));
        QCOMPARE(readFile(QDir(folder()).filePath(archived().first())), dump);
    }

    // What a killed program left is kept as partial at the next start, and
    // the user is told once; a file another instance is writing stays.
    void leftoverFromACrashIsRecoveredOnce()
    {
        QVERIFY(QDir().mkpath(folder()));
        const QByteArray cut = dumpOf({5, 1000, 7}).left(140);
        const QString leftover = QDir(folder()).filePath(QStringLiteral("descarga-en-curso-2026-12-12-093507.txt"));
        QVERIFY(writeFile(leftover, cut));
        QVERIFY(writeFile(QDir(folder()).filePath(QStringLiteral("descarga-en-curso-2026-12-12-093508.txt")), ""));
        DownloadJournal running(folder());
        running.begin(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        running.addStep("held");
        app.windows->recoverDownloads();
        QTRY_COMPARE(app.errors.size(), 1);
        QStringList partial = archived().filter(QStringLiteral("parcial"));
        QCOMPARE(partial.size(), 1);
        const QString path = QDir(folder()).filePath(partial.first());
        QVERIFY2(app.errors.first().endsWith(QStringLiteral("se guardaron en \"%1\".").arg(QDir::toNativeSeparators(path))),
                 qPrintable(app.errors.first()));
        QCOMPARE(readFile(path), cut);
        QCOMPARE(archived().filter(QStringLiteral("en-curso")), QStringList{QFileInfo(running.path()).fileName()});
        app.windows->recoverDownloads();
        QCOMPARE(app.errors.size(), 1);
        running.discard();
    }

#ifndef Q_OS_WIN // a file size limit (setrlimit) and Linux's own reasons
    // The archive cannot be written: the data are not dropped; the user
    // saves them elsewhere or looks at them.
    void partialOnAFullDiskCanStillBeKept_data()
    {
        QTest::addColumn<bool>("saveElsewhere");
        QTest::newRow("saved elsewhere") << true;
        QTest::newRow("shown in the data window") << false;
    }
    void partialOnAFullDiskCanStillBeKept()
    {
        QFETCH(bool, saveElsewhere);
        app.toggleConnection();
        request();
        const QByteArray received = dumpOf({5, 1000, 7}).left(250);
        // Every write past 100 bytes fails, as on a full disk.
        FileSizeLimit limit(100);
        app.port->feed(received.left(80));
        app.port->feed(received.mid(80));
        QStringList asked;
        const QString elsewhere = dir.filePath(QStringLiteral("rescate.txt"));
        QStringList shownRow;
        app.dialogs().keep = [&](const QString &message) {
            asked << message;
            // Looked at once the data window is open.
            QTimer::singleShot(0, this, [&] {
                if (!app.data->isVisible())
                    return;
                for (int c = 3; c <= 5; ++c)
                    shownRow << part<StringGrid>(app.data, "grid")->cell(c, 2);
                app.data->close();
            });
            return saveElsewhere ? Dialogs::KeepChoice::SaveElsewhere : Dialogs::KeepChoice::Show;
        };
        app.dialogs().file = [&](const FileQuestion &) {
            limit.lift(); // elsewhere there is room
            return elsewhere;
        };
        app.toggleConnection();
        QTRY_VERIFY2(asked.size() == 1, qPrintable(app.errors.join('\n') + archived().join(' ')));
        QVERIFY2(asked.first().startsWith(QLatin1String("No se pudo guardar la descarga en")), qPrintable(asked.first()));
        QVERIFY2(asked.first().contains(QStringLiteral("supera el tamaño")), qPrintable(asked.first()));
        QVERIFY(archived().isEmpty()); // no half file left behind to be taken for the download
        if (saveElsewhere) {
            QCOMPARE(readFile(elsewhere), received);
        } else {
            QTRY_COMPARE(shownRow, (QStringList{"1000", "1000", "1000"}));
        }
        // Only the journal's failure, told as it happened.
        QCOMPARE(app.errors.size(), 1);
        QVERIFY2(app.errors.first().contains(QLatin1String("La descarga sigue")), qPrintable(app.errors.first()));
    }
#endif

    // --- nothing lost, whatever is asked or happens meanwhile ---------------

    // The archive cannot take a cut-short download and the program is asked
    // to end (SIGTERM) while the user is asked what to do with it: the bytes
    // are in the fallback folder before the question, byte for byte, and the
    // log says where. Only when no folder takes them does it say they were
    // lost, and the program ends with a failure status.
    void endingWhileAskedKeepsTheDownload_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("fallbackWorks");
        QTest::newRow("at the question") << "question" << true;
        QTest::newRow("at its file dialog") << "dialog" << true;
        QTest::newRow("no folder can take it") << "question" << false;
    }
    void endingWhileAskedKeepsTheDownload()
    {
        QFETCH(QString, when);
        QFETCH(bool, fallbackWorks);
        const QString blocked = dir.filePath(QStringLiteral("ocupado"));
        QVERIFY(writeFile(blocked, "x"));
        app.windows->setArchiveFolder(blocked + QStringLiteral("/descargas"));
        const QString rescue = dir.filePath(QStringLiteral("rescate-") + QLatin1String(QTest::currentDataTag()));
        app.windows->session().setFallbackFolders({fallbackWorks ? rescue : blocked + QStringLiteral("/rescate")});
        static QStringList log;
        log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { log << message; });
        app.toggleConnection();
        request();
        const QByteArray received = dumpOf({5, 1000, 7}).left(250);
        app.port->feed(received);
        bool asked = false;
        app.dialogs().keep = [&](const QString &) {
            asked = true;
            if (when == QLatin1String("question"))
                app.windows->closeOnSignal();
            return Dialogs::KeepChoice::SaveElsewhere;
        };
        app.dialogs().file = [&](const FileQuestion &) {
            app.windows->closeOnSignal();
            return QString(); // the dialog's loop ended with the program
        };
        app.toggleConnection(); // the download ends early
        QTRY_VERIFY(asked);
        QTRY_VERIFY(!log.filter(QStringLiteral("VIRDELO: la descarga")).filter(QStringLiteral("queda en")).isEmpty()
                    || !log.filter(QStringLiteral("se perdió")).isEmpty());
        qInstallMessageHandler(previous);
        const QStringList kept = QDir(rescue).entryList(QDir::Files);
        if (fallbackWorks) {
            QCOMPARE(kept.size(), 1);
            const QString path = QDir(rescue).filePath(kept.first());
            QVERIFY(kept.first().startsWith(QLatin1String("descarga-parcial-")));
            QCOMPARE(readFile(path), received);
            QVERIFY2(!log.filter(QStringLiteral("queda en \"%1\"").arg(QDir::toNativeSeparators(path))).isEmpty(),
                     qPrintable(log.join('\n')));
            QVERIFY(!app.windows->session().lostData());
        } else {
            QVERIFY(kept.isEmpty());
            QVERIFY2(!log.filter(QStringLiteral("(250 bytes) se perdió")).isEmpty(), qPrintable(log.join('\n')));
            QVERIFY(app.windows->session().lostData());
        }
    }

    // Two instances (two loggers, one archive folder) start downloads in the
    // same second and are killed: two in-progress files, both recovered at
    // the next start; two that end in the same second, two archives.
    void twoDownloadsOfOneSecondNeverShareAFile()
    {
        QVERIFY(QDir().mkpath(folder()));
        const QDateTime second(QDate(2026, 12, 12), QTime(10, 0, 5));
        auto first = std::make_unique<DownloadJournal>(folder());
        auto other = std::make_unique<DownloadJournal>(folder());
        first->begin(second);
        other->begin(second);
        first->addStep("primero");
        other->addStep("segundo");
        QVERIFY2(!first->failure() && !other->failure(), qPrintable(other->failure().message));
        QVERIFY(first->path() != other->path());
        first.reset(); // killed: the files stay, their locks go
        other.reset();
        QList<Problem> errors;
        QStringList recovered = DownloadJournal::recoverLeftovers(folder(), &errors);
        QVERIFY(errors.isEmpty());
        QCOMPARE(recovered.size(), 2);
        QStringList contents;
        for (const QString &path : std::as_const(recovered))
            contents << QString::fromLatin1(readFile(path));
        contents.sort();
        QCOMPARE(contents, (QStringList{"primero", "segundo"}));

        DownloadJournal a(folder()), b(folder());
        a.begin(second);
        b.begin(second);
        a.addStep("12A");
        b.addStep("34A");
        const QString endA = mustHave(a.finish("12A", second, false)), endB = mustHave(b.finish("34A", second, false));
        QVERIFY(endA != endB);
        QCOMPARE(readFile(endA), QByteArray("12A"));
        QCOMPARE(readFile(endB), QByteArray("34A"));

        // Two live logs of one second: the second takes the next name, still a CSV file.
        LiveLog one, two;
        for (LiveLog *log : {&one, &two}) {
            log->setFolder(folder());
            log->begin(second);
            QCOMPARE(log->add(LiveRow{second, SampleTime{26, 12, 12, 10, 0, 5}, {}, 7.5, 3, {}}).message, QString());
        }
        QCOMPARE(QFileInfo(one.path()).fileName(), QStringLiteral("en-vivo-2026-12-12-100005.csv"));
        QCOMPARE(QFileInfo(two.path()).fileName(), QStringLiteral("en-vivo-2026-12-12-100005-2.csv"));
    }

    // The live log's disk fills while frames keep coming: while the
    // box is open the line is read, and the frames are decoded and shown.
    void liveRecordingFailureDoesNotStopTheLine()
    {
        const QString blocked = dir.filePath(QStringLiteral("ocupado"));
        QVERIFY(writeFile(blocked, "x"));
        app.windows->setArchiveFolder(blocked + QStringLiteral("/descargas"));
        QSignalSpy decoded(app.link, &LoggerLink::frameDecoded);
        int decodedWhileOpen = -1;
        setErrorSink([&](const Problem &problem) {
            app.errors << problem.message;
            // The box is open: three more frames come and are handled now.
            const qsizetype before = decoded.size();
            for (int i = 0; i < 3; ++i)
                app.port->feed(FrameBuilder().channel(1, 100 + i).build());
            QCoreApplication::processEvents();
            decodedWhileOpen = int(decoded.size() - before);
        });
        app.toggleConnection();
        app.port->feed(FrameBuilder().build());
        QTRY_COMPARE(decodedWhileOpen, 3);
        QCOMPARE(app.errors.size(), 1);
        QVERIFY2(app.errors.first().contains(QLatin1String("las lecturas se siguen mostrando")), qPrintable(app.errors.first()));
    }

    // The close box in the middle of a download: the port is closed (RTS
    // down) before anything is told, and nothing more is read as live frames.
    void closeBoxMidDownloadClosesThePortFirst()
    {
        app.toggleConnection();
        request();
        app.port->feed(dumpOf({5, 1000, 7}).left(150));
        bool closedWhenTold = false;
        connect(app.link, &LoggerLink::downloadEndedEarly, this,
                [&] { closedWhenTold = !app.port->isOpen() && !app.port->rts(); });
        QSignalSpy decoded(app.link, &LoggerLink::frameDecoded);
        app.main->close();
        QVERIFY(closedWhenTold);
        app.port->feed(FrameBuilder().build()); // the rest of the dump, still on the line
        QTRY_COMPARE(app.errors.size(), 1);
        QCOMPARE(decoded.size(), 0);
    }

#ifndef Q_OS_WIN // a file size limit (setrlimit) and Linux's own reasons
    // A download that cannot be kept names the file and says why in plain words.
    void archiveFailuresNameTheFileAndTheReason_data()
    {
        QTest::addColumn<QString>("folder"); // under the case's folder, unless absolute
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file where the folder should be") << "ocupado/descargas" << "una parte de la ruta no es una carpeta";
        QTest::newRow("symbolic link loop") << "bucle/descargas" << "los enlaces simbólicos forman un ciclo";
        QTest::newRow("no permission") << "/sys/descargas-virdelo" << "no tiene permiso";
        QTest::newRow("file size limit") << "descargas" << "el archivo supera el tamaño que el sistema permite";
    }
    void archiveFailuresNameTheFileAndTheReason()
    {
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        QVERIFY(writeFile(dir.filePath(QStringLiteral("ocupado")), "x"));
        QFile::link(dir.filePath(QStringLiteral("bucle2")), dir.filePath(QStringLiteral("bucle")));
        QFile::link(dir.filePath(QStringLiteral("bucle")), dir.filePath(QStringLiteral("bucle2")));
        const QString where = QDir::isAbsolutePath(folder) ? folder : dir.filePath(folder);
        std::optional<FileSizeLimit> limit;
        if (QTest::currentDataTag() == QByteArray("file size limit"))
            limit.emplace(10);
        const Outcome<QString> kept =
            archiveDownload(where, dumpOf({5, 6}), QDateTime(QDate(2026, 12, 12), QTime(9, 35, 7)), true);
        limit.reset();
        QVERIFY(!kept);
        const QString message = kept.problem().message;
        QCOMPARE(kept.problem().where, where + QStringLiteral("/descarga-parcial-2026-12-12-093507.txt"));
        QVERIFY(kept.problem().systemError != 0);
        const QString path = QDir::toNativeSeparators(where + QStringLiteral("/descarga-parcial-2026-12-12-093507.txt"));
        QVERIFY2(message.startsWith(QStringLiteral("No se pudo guardar la descarga en \"%1\": ").arg(path)), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
#endif

    void nothingCameNothingIsArchived()
    {
        app.toggleConnection();
        request();
        app.port->loseDevice();
        QVERIFY(archived().isEmpty());
        QCOMPARE(app.errors.size(), 1);
        QVERIFY(!app.errors.first().contains(QLatin1String("guardaron")));
    }

    // --- reading back -------------------------------------------------------
    void filesThatAreNotOursAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<none>": no file; "<folder>": a folder
        QTest::addColumn<QString>("why");
        QTest::newRow("empty") << QByteArray() << "el archivo está vacío.";
        QTest::newRow("binary garbage") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) << "la línea 1 no se puede leer.";
        QTest::newRow("NUL in line 3") << QByteArray(" 04/12/31 07:55:23  2\r\n" + recordOf(5).toLatin1() + "\r\n12\0" "34", 124)
                                       << "la línea 3 no se puede leer.";
        QTest::newRow("header only") << kHeader.toLatin1() + "\r\n" << "no contiene ningún registro completo.";
        QTest::newRow("first record damaged")
            << (kHeader + "\r\nhola\r\n" + recordOf(6) + "\r\n").toLatin1() << "la línea 2 no se puede leer.";
        QTest::newRow("export, first row damaged")
            << exportHeading() + "\r\n\r\n" + QByteArray("31/12/2004  23:55:07  ") + QByteArray("5x  ").repeated(16) + "\r\n"
            << "la línea 3 no se puede leer.";
        QTest::newRow("export, truncated row")
            << exportHeading() + "\r\n\r\n" + QByteArray("31/12/2004  23:55:07  5  ") + "\r\n" << "la línea 3 no se puede leer.";
        QTest::newRow("export without its empty line") << exportHeading() + "\r\nx\r\n" << "la línea 2 no se puede leer.";
        QTest::newRow("export, heading only") << exportHeading() + "\r\n\r\n" << "no contiene muestras.";
        QTest::newRow("foreign text") << QByteArray("Querida Ana:\nte escribo desde Rosario.\n")
                                      << "no es una descarga ni una exportación de este programa (línea 1).";
        // Digits that a wrapping line reader would cut into a header and records.
        const QString longLine = QStringLiteral("la línea %1 pasa de 97 caracteres sin un fin de línea: no es una "
                                                "descarga de este programa.");
        QTest::newRow("5000 ones") << QByteArray(5000, '1') << longLine.arg(1);
        QTest::newRow("2 MiB of ones") << QByteArray(kSavedFileLimit, '1') << longLine.arg(1);
        QTest::newRow("a download with its line ends removed") << dumpOf({5, 1000, 7}).replace("\r\n", "")
                                                               << longLine.arg(1);
        QTest::newRow("a record of 98 characters")
            << (kHeader + "\r\n" + recordOf(5) + "12\r\n" + recordOf(6) + "\r\nA").toLatin1() << longLine.arg(2);
        // Look-alikes: lines of one digit, records of another length, a
        // start that no clock gives.
        const QString notOurs = QStringLiteral("no es una descarga de este programa: ");
        QTest::newRow("50 lines of 96 ones") << (QByteArray(96, '1') + "\r\n").repeated(50)
                                             << notOurs + "la línea 1 no tiene los separadores de una cabecera "
                                                          "(\" AA/MM/DD ss:mm:hh  T\").";
        QTest::newRow("records of 95 digits")
            << (kHeader + "\r\n" + recordOf(5).left(95) + "\r\n" + recordOf(6).left(95) + "\r\nA").toLatin1()
            << "la línea 2 tiene 95 cifras; un registro tiene 96.";
        QTest::newRow("records of 97 digits")
            << (kHeader + "\r\n" + recordOf(5) + "1\r\nA").toLatin1() << "la línea 2 tiene 97 cifras; un registro tiene 96.";
        QTest::newRow("month 13") << (QStringLiteral(" 04/13/30 07:55:23  2\r\n") + recordOf(5) + "\r\nA").toLatin1()
                                  << notOurs + "la cabecera (línea 1) da una fecha que no existe: el mes 13.";
        QTest::newRow("31 April") << (QStringLiteral(" 04/04/31 07:55:23  2\r\n") + recordOf(5) + "\r\nA").toLatin1()
                                  << notOurs + "la cabecera (línea 1) da una fecha que no existe: el día 31 del mes 4.";
        QTest::newRow("29 February of 2005")
            << (QStringLiteral(" 05/02/29 07:55:23  2\r\n") + recordOf(5) + "\r\nA").toLatin1()
            << notOurs + "la cabecera (línea 1) da una fecha que no existe: el día 29 del mes 2.";
        QTest::newRow("hour 24") << (QStringLiteral(" 04/12/31 07:55:24  2\r\n") + recordOf(5) + "\r\nA").toLatin1()
                                 << notOurs + "la cabecera (línea 1) da una fecha que no existe: la hora 24.";
        QTest::newRow("missing file") << QByteArray("<none>") << "el archivo no existe.";
        QTest::newRow("folder") << QByteArray("<folder>") << "es una carpeta.";
        // Hostile: nothing that blocks, streams for ever or fills the memory is read.
#ifndef Q_OS_WIN // Linux's own file types and reasons
        QTest::newRow("FIFO") << QByteArray("<fifo>") << "es una tubería con nombre (FIFO), no un archivo de datos.";
        QTest::newRow("character device")
            << QByteArray("<device>") << "es un dispositivo de caracteres (como un puerto serie), no un archivo de datos.";
        QTest::newRow("symbolic link loop") << QByteArray("<loop>") << "los enlaces simbólicos forman un ciclo.";
#endif
        const QString tooLarge = QStringLiteral("el archivo es demasiado grande (más de 2 MB; ninguna descarga ni su exportación ocupan tanto).");
        QTest::newRow("header and ten million empty lines")
            << kHeader.toLatin1() + QByteArray(10'000'000, '\n') + "A" << tooLarge;
        QTest::newRow("10 MB without a line break") << QByteArray(10'000'000, '7') << tooLarge;
        QTest::newRow("a byte over the limit") << QByteArray(kSavedFileLimit + 1, '7') << tooLarge;
        QTest::newRow("header and empty lines up to the limit")
            << kHeader.toLatin1() + QByteArray(kSavedFileLimit - kHeader.size() - 1, '\n') + "A"
            << "la línea 2 no se puede leer.";
    }
    void filesThatAreNotOursAreRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        // What the data window showed before stays.
        app.current->setDump(QString::fromLatin1(dumpOf({9, 9})));
        app.data->rebuild();
        const QByteArray before = exportShown();

        QString path = dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        if (content == "<folder>")
            QVERIFY(QDir().mkpath(path));
#ifndef Q_OS_WIN
        else if (content == "<fifo>")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
        else if (content == "<device>")
            path = QStringLiteral("/dev/zero"); // endless: a read of it never ends
        else if (content == "<loop>")
            QVERIFY(QFile::link(path + QStringLiteral("-b"), path) && QFile::link(path, path + QStringLiteral("-b")));
        else if (content != "<none>")
            QVERIFY(writeFile(path, content));
        bool opened = false;
        QTimer::singleShot(0, this, [&] {
            opened = app.data->isVisible();
            app.data->close();
        });
        app.windows->openFile(path);
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        QCOMPARE(app.errors, QStringList{QStringLiteral("No se puede abrir \"%1\": %2").arg(QDir::toNativeSeparators(path), why)});
        app.data->rebuild();
        QCOMPARE(exportShown(), before);
    }

    // Line ends or blanks added after a whole download's end marker (by an
    // editor, a copy) change nothing: it opens whole, its closing row hidden,
    // with no word of damage.
    void trailingLineEndsAfterTheEndMarker_data()
    {
        QTest::addColumn<QByteArray>("added");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("two LF") << QByteArray("\n\n");
        QTest::newRow("blanks, a tab, CR LF") << QByteArray("  \t\r\n");
    }
    void trailingLineEndsAfterTheEndMarker()
    {
        QFETCH(QByteArray, added);
        const QByteArray dump = dumpOf({5, 1000, 7});
        const SavedFile file = mustHave(parseSavedFile(dump + added, QStringLiteral("d")));
        QCOMPARE(int(file.kind), int(SavedFile::Kind::WholeDownload));
        QCOMPARE(file.damage.message, QString());
        QCOMPARE(file.dump, QString::fromLatin1(dump));
        app.current->setSavedFile(file);
        app.data->rebuild();
        QCOMPARE(app.data->recording().rowCount, 2);
        QCOMPARE(app.data->recording().damage.message, QString());
    }

    void downloadEndedEarlyOpensAsFarAsItsRecordsAreWhole()
    {
        const QByteArray whole = dumpOf({5, 1000, 7, 300});
        // Cut in the middle of the fourth record.
        const QByteArray cut = whole.left(whole.indexOf(recordOf(300).toLatin1()) + 40);
        const SavedFile file = mustHave(parseSavedFile(cut, QStringLiteral("p")));
        QCOMPARE(int(file.kind), int(SavedFile::Kind::EndedEarlyDownload));
        QCOMPARE(file.wholeRecords, 3);
        const QString path = dir.filePath(QStringLiteral("descarga-parcial.txt"));
        QVERIFY(writeFile(path, cut));
        openAndLook(path, [this] {
            // All three whole records are samples, stamped and exported.
            QCOMPARE(app.data->recording().rowCount, 3);
            QCOMPARE(part<StringGrid>(app.data, "grid")->cell(3, 1), QStringLiteral("5"));
            QCOMPARE(part<StringGrid>(app.data, "grid")->cell(3, 2), QStringLiteral("1000"));
            QCOMPARE(part<StringGrid>(app.data, "grid")->cell(3, 3), QStringLiteral("7"));
            QCOMPARE(part<StringGrid>(app.data, "grid")->cell(1, 3), QStringLiteral("01/01/2005"));
            QCOMPARE(part<StringGrid>(app.data, "grid")->cell(2, 3), QStringLiteral("00:10:07"));
        });
        QVERIFY(app.errors.isEmpty());
    }

    // A damaged saved file shows what came before the damage, names the file
    // and the line, and nothing after it passes for data, not even to "GUARDAR".
    void damagedFileShowsWhatCameBefore_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("rows");
        QByteArray archive = dumpOf({5, 6, 7, 8, 9, 10, 11});
        archive[archive.indexOf(recordOf(8).toLatin1()) + 40] = 'x';
        QTest::newRow("archive, one damaged byte in record 4") << archive << 5 << 3;
        QByteArray partial = dumpOf({5, 6, 7, 8}).chopped(1);
        partial.insert(partial.indexOf(recordOf(7).toLatin1()), "hola\r\n");
        QTest::newRow("partial, a foreign line in the middle") << partial << 4 << 2;
        const QByteArray row = "31/12/2004  23:55:07  " + QByteArray("5  ").repeated(16) + "\r\n";
        const QByteArray noReadings = "01/01/2005  00:00:07  " + QByteArray("  ").repeated(16) + "\r\n";
        QTest::newRow("export, rows without readings after a bad record")
            << exportHeading() + "\r\n\r\n" + row + row + noReadings + noReadings << 5 << 2;
        QByteArray damagedRow = row;
        damagedRow[30] = 'x';
        QTest::newRow("export, one damaged reading") << exportHeading() + "\r\n\r\n" + row + damagedRow + row << 4 << 1;
    }
    void damagedFileShowsWhatCameBefore()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, line);
        QFETCH(int, rows);
        const QString path = dir.filePath(QStringLiteral("dañado.txt"));
        QVERIFY(writeFile(path, content));
        QByteArray saved;
        openAndLook(path, [&] {
            const QString out = dir.filePath(QStringLiteral("guardado.txt"));
            app.dialogs().answerFile(out);
            app.data->onSaveClicked();
            saved = readFile(out);
        });
        QCOMPARE(app.errors.size(), 1);
        QVERIFY2(app.errors.first().startsWith(QStringLiteral("\"%1\" está dañado: la línea %2 no se puede leer.")
                                                    .arg(QDir::toNativeSeparators(path))
                                                    .arg(line)),
                 qPrintable(app.errors.first()));
        QCOMPARE(int(saved.count("\r\n")), 2 + rows);
        for (const QByteArray &l : saved.split('\n').mid(2))
            QVERIFY2(!l.contains("    "), l.constData()); // no row without its readings
    }

    // A whole download that holds no sample (header and end marker alone)
    // opens as such a download showed: the heading row, boxes filled.
    void downloadWithoutSamplesOpensToTheHeadingRow()
    {
        const QString path = dir.filePath(QStringLiteral("descarga-vacia.txt"));
        QVERIFY(writeFile(path, dumpOf({})));
        openAndLook(path, [this] {
            QCOMPARE(app.data->recording().rowCount, 0);
            QCOMPARE(part<StringGrid>(app.data, "grid")->rowCountShown(), 1);
            QCOMPARE(part<QLineEdit>(app.data, "rateBox")->text(), QStringLiteral("CADA 5 MINUTOS"));
        });
        QVERIFY(app.errors.isEmpty());
    }

    // What the program writes, it opens: the largest download the link takes,
    // with the widest readings, and its export by "GUARDAR".
    void largestDownloadAndItsExportOpenAgain()
    {
        const QString ends = QStringLiteral("\r\nA"); // after the header, and the end marker
        const int records = int((kDownloadLimit - kHeader.size() - ends.size()) / 98) - 1;
        const QByteArray dump = dumpOf(QList<int>(records, 65535)); // "6,554E4": as wide as a cell gets
        QVERIFY(dump.size() <= kDownloadLimit);
        const QString archivedPath = dir.filePath(QStringLiteral("descarga-maxima.txt"));
        QVERIFY(writeFile(archivedPath, dump));
        const QString exportPath = dir.filePath(QStringLiteral("exportada.txt"));
        openAndLook(archivedPath, [&] {
            QCOMPARE(app.data->recording().rowCount, records - 1); // the last is the closing row
            app.dialogs().answerFile(exportPath);
            app.data->onSaveClicked();
        });
        QVERIFY(QFileInfo(exportPath).size() <= kSavedFileLimit);
        QVERIFY(QFileInfo::exists(exportPath));
        const SavedFile exported = mustHave(readSavedFile(exportPath));
        QCOMPARE(exported.recording.sampleCount(), records - 1);
        QCOMPARE(exported.recording.readings.last()[15], 65540); // "6,554E4": four digits are all it keeps
        QVERIFY(exported.damage.message.isEmpty());
        QVERIFY(app.errors.isEmpty());
    }

    void openExportOpenAgainGivesTheSameBytes_data()
    {
        QTest::addColumn<bool>("dragColumns");
        QTest::newRow("columns as made") << false;
        QTest::newRow("date dragged among the channels") << true;
    }
    void openExportOpenAgainGivesTheSameBytes()
    {
        QFETCH(bool, dragColumns);
        // As after a download: the grid, its time stamps, "GUARDAR".
        const QString archivedPath = dir.filePath(QStringLiteral("descarga.txt"));
        QVERIFY(writeFile(archivedPath, dumpOf({5, 1000, 4095, 77, 12})));
        QByteArray exported;
        openAndLook(archivedPath, [&] {
            if (dragColumns)
                part<StringGrid>(app.data, "grid")->moveColumn(1, 6);
            exported = exportShown();
        });
        if (dragColumns)
            part<StringGrid>(app.data, "grid")->moveColumn(6, 1);
        QCOMPARE(exported.count("\r\n"), 2 + 4);

        const QString exportPath = dir.filePath(QStringLiteral("exportado.txt"));
        QVERIFY(writeFile(exportPath, exported));
        QByteArray again;
        QList<double> charted;
        openAndLook(exportPath, [&] {
            again = exportShown();
            if (dragColumns)
                return; // the date stands among the channels: nothing to chart
            app.chart->setSource(app.data->cells(), app.data->recording());
            runGuarded([this] { app.chart->rebuild(); });
            charted = part<ChannelPlot>(app.chart, "chart")->linePoints(0);
        });
        QCOMPARE(again, exported);
        QVERIFY(app.errors.isEmpty());
        if (!dragColumns)
            QCOMPARE(charted, (QList<double>{5, 1000, 4095, 77}));
    }

    void openingIsRefusedWhileDownloading()
    {
        const QString path = dir.filePath(QStringLiteral("descarga.txt"));
        QVERIFY(writeFile(path, dumpOf({5, 6})));
        app.toggleConnection();
        runGuarded([this] { app.main->onDownloadClicked(); });
        bool asked = false;
        app.dialogs().file = [&](const FileQuestion &) {
            asked = true;
            return path;
        };
        for (int i = 0; i < 2; ++i) { // in the request gap, then receiving
            part<QAction>(app.main, "openAction")->trigger();
            app.windows->openFile(path);
            QVERIFY(!asked);
            QCOMPARE(app.errors.size(), 2 * (i + 1));
            QCOMPARE(app.errors.last(), QStringLiteral("No se puede abrir un archivo mientras se descargan datos."));
            QTRY_VERIFY(!app.link->inRequestGap());
        }
        QVERIFY(!app.data->isVisible());
    }

    // The open dialog starts in the archive folder, then wherever a file was
    // last opened from: in this run and, through the user's settings, the next.
    void openDialogStartsWhereItWasLeft()
    {
        SKIP_WHERE_FILE_DIALOGS_ARE_NATIVE();
        QDir(dir.path()).mkdir(QStringLiteral("otra"));
        const QString path = dir.filePath(QStringLiteral("otra/descarga.txt"));
        QVERIFY(writeFile(path, dumpOf({5, 6, 7})));
        QStringList startedIn;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible()) {
                startedIn << QDir(d->directory()).absolutePath();
                if (auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(path);
                QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
            } else if (w && w->objectName() == QLatin1String("dataWindow")) {
                w->close(); // this run's data window, or the next run's
            }
        });
        poll.start();
        app.windows->askAndOpenFile();
        app.windows->askAndOpenFile();
        LoggerSession nextSession(new FakeSerialPort);
        WindowSet nextRun(nextSession);
        nextRun.askAndOpenFile();
        poll.stop();
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
        const QString other = QDir(dir.filePath(QStringLiteral("otra"))).absolutePath();
        QCOMPARE(startedIn, (QStringList{QDir(folder()).absolutePath(), other, other}));
    }

    void keyboardAndDropOpenFromTheArchiveFolder()
    {
        const QString path = dir.filePath(QStringLiteral("descarga.txt"));
        QVERIFY(writeFile(path, dumpOf({5, 6, 7})));
        QString startedIn;
        app.dialogs().file = [&](const FileQuestion &question) {
            startedIn = question.folder;
            return path;
        };
        app.main->show();
        app.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app.main));
        int shown = 0;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!app.data->isVisible())
                return;
            ++shown;
            poll.stop();
            app.data->close();
        });
        auto closeWhenShown = [&] { poll.start(); };
        closeWhenShown();
        QTest::keyClick(app.main, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(startedIn, folder());
        QCOMPARE(shown, 1);

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QVERIFY(app.main->acceptDrops());
        closeWhenShown();
        QVERIFY(app.main->onDropped(&mime));
        QTRY_COMPARE(shown, 2);
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char(10))));
        QCOMPARE(part<StringGrid>(app.data, "grid")->cell(3, 2), QStringLiteral("6"));
        app.main->hide();
    }

    // --- CSV ----------------------------------------------------------------
    // Each reading as the six digits the logger sends, the grid's text and
    // the CSV's number; the grid then opens again from the CSV alone.
    void csvCarriesExactReadingsAndReopensToTheSameGrid_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("gridText");
        QTest::addColumn<QString>("csvValue");
        QTest::newRow("0") << "000000" << "0" << "0";
        QTest::newRow("4095, the converter's top") << "015255" << "4095" << "4095";
        QTest::newRow("9999") << "039015" << "9999" << "9999";
        QTest::newRow("10000, exponent form") << "039016" << "1E4" << "10000";
        QTest::newRow("65535") << "255255" << "6,554E4" << "65535";
        QTest::newRow("256743, both parts 999") << "999999" << "2,567E5" << "256743";
    }
    void csvCarriesExactReadingsAndReopensToTheSameGrid()
    {
        QFETCH(QString, group);
        QFETCH(QString, gridText);
        QFETCH(QString, csvValue);
        // Channel k holds the reading in sample k % 3 only: every row differs.
        QStringList lines{kHeader};
        for (int sample = 0; sample < 4; ++sample) {
            QString record;
            for (int k = 1; k <= kChannelCount; ++k)
                record += k % 3 == sample % 3 ? group : QStringLiteral("000001");
            lines << record;
        }
        app.current->setDump(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nA"));
        app.data->rebuild();
        const Recording &recording = app.data->recording();
        QCOMPARE(recording.sampleCount(), 3);
        part<StringGrid>(app.data, "grid")->moveColumn(3, 10); // what the user drags does not move CSV columns
        const QString path = dir.filePath(QStringLiteral("datos.csv"));
        app.dialogs().answerFile(path);
        part<QAction>(app.data, "csvAction")->trigger();
        QVERIFY(app.errors.isEmpty());
        part<StringGrid>(app.data, "grid")->moveColumn(10, 3);

        const QList<QStringList> rows = csvRows(readFile(path));
        QCOMPARE(rows.size(), 1 + 3);
        QCOMPARE(rows.first().first(), QStringLiteral("fecha_hora"));
        QCOMPARE(rows.first().last(), QStringLiteral("canal16"));
        const QStringList times{"2005-01-01T00:00:07", "2005-01-01T00:05:07", "2005-01-01T00:10:07"};
        for (int r = 1; r <= 3; ++r) {
            const QStringList &row = rows.at(r);
            QCOMPARE(row.size(), 1 + kChannelCount);
            QCOMPARE(row.first(), times.at(r - 1));
            for (int k = 1; k <= kChannelCount; ++k) {
                const bool held = k % 3 == (r - 1) % 3;
                QCOMPARE(row.at(k), held ? csvValue : QStringLiteral("1"));
                QCOMPARE(recording.readings.at(r - 1)[size_t(k - 1)], row.at(k).toInt());
                QCOMPARE(part<StringGrid>(app.data, "grid")->gridModel().cell(k + 2, r), held ? gridText : QStringLiteral("1"));
            }
        }

        // The grid as the download showed it, row 0 and the rows shown.
        auto gridNow = [this] {
            QStringList cells;
            for (int r = 0; r < part<StringGrid>(app.data, "grid")->rowCountShown(); ++r)
                for (int c = 0; c < 19; ++c)
                    cells << part<StringGrid>(app.data, "grid")->cell(c, r);
            return cells;
        };
        const QStringList fromDump = gridNow();
        QStringList fromCsv;
        openAndLook(path, [&] { fromCsv = gridNow(); });
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
        QCOMPARE(fromCsv, fromDump);
    }

    // What a CSV file of ours may hold, and what stops its reading.
    void csvRowsReadBack_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("damage");
        const QByteArray head = "fecha_hora,canal1,canal2,canal3,canal4,canal5,canal6,canal7,canal8,canal9,canal10,"
                                "canal11,canal12,canal13,canal14,canal15,canal16";
        const QByteArray row = ",1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16";
        QTest::newRow("rows with times, LF only")
            << head + "\n2005-01-01T00:00:07" + row + "\n2005-01-01T00:05:07" + row + "\n" << 2 << "";
        QTest::newRow("rows without times") << head + "\r\n" + row + "\r\n" + row + "\r\n" << 2 << "";
        QTest::newRow("columns added after the channels")
            << head + ",\"sonda, horno (°C)\"\r\n" + row + ",0.1\r\n" << 1 << "";
        QTest::newRow("a torn last row") << head + "\r\n" + row + "\r\n,1,2,3" << 1 << "3";
        QTest::newRow("a negative reading") << head + "\r\n" + row + "\r\n" + QByteArray(row).replace(",7,", ",-7,") << 1 << "3";
        QTest::newRow("a time that is no time")
            << head + "\r\n2005-01-01T00:00:07" + row + "\r\n2005-13-01T0:05:07" + row << 1 << "3";
        QTest::newRow("a row with a time after one without") << head + "\r\n" + row + "\r\n2005-01-01T00:00:07" + row
                                                             << 1 << "3";
    }
    void csvRowsReadBack()
    {
        QFETCH(QByteArray, csv);
        QFETCH(int, samples);
        QFETCH(QString, damage);
        const SavedFile file = mustHave(parseSavedFile(csv, QStringLiteral("f.csv")));
        QCOMPARE(int(file.kind), int(SavedFile::Kind::Csv));
        QCOMPARE(file.recording.sampleCount(), samples);
        QCOMPARE(file.recording.readings.first()[15], 16);
        if (damage.isEmpty())
            QCOMPARE(file.damage.message, QString());
        else
            QVERIFY2(file.damage.message.contains(QStringLiteral("la línea %1 ").arg(damage)), qPrintable(file.damage.message));
    }

    // --- chart pictures -----------------------------------------------------
    void chartPictureAndPdfInFiles()
    {
        app.current->setDump(QString::fromLatin1(dumpOf({5, 1000, 4095, 70, 12})));
        app.data->rebuild();
        app.chart->setSource(app.data->cells(), app.data->recording());
        app.chart->rebuild();
        const QString png = dir.filePath(QStringLiteral("grafico.png"));
        const QString pdf = dir.filePath(QStringLiteral("grafico.pdf"));
        app.dialogs().file = [&](const FileQuestion &question) { return question.suffix == QLatin1String("pdf") ? pdf : png; };
        part<QAction>(app.chart, "savePictureAction")->trigger();
        part<QAction>(app.chart, "savePdfAction")->trigger();
        QVERIFY(app.errors.isEmpty());
        const QImage picture(png);
        QCOMPARE(picture.size(), QSize(714, 441));
        // What "Copiar" copies, with the legend over the top of the plot.
        auto *plot = part<ChannelPlot>(app.chart, "chart");
        const QImage copied = plot->picture().convertToFormat(QImage::Format_RGB32);
        const QImage saved = picture.convertToFormat(QImage::Format_RGB32);
        const QRect band(plot->axisRect()->rect().topLeft(), QSize(plot->axisRect()->rect().width(), 90));
        int inBand = 0;
        for (int y = 0; y < saved.height(); ++y)
            for (int x = 0; x < saved.width(); ++x)
                if (saved.pixel(x, y) != copied.pixel(x, y)) {
                    QVERIFY2(band.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    ++inBand;
                }
        QVERIFY(inBand > 1000);
        // Both files say what they show: the samples' first and last time.
        const QString title = QStringLiteral("VIRDELO: 01/01/2005 00:00:07 - 01/01/2005 00:15:07");
        QCOMPARE(picture.text(QStringLiteral("Title")), title);
        const QByteArray bytes = pdfBytes(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(pdfPageObjects(bytes), 1);
        const QString out = popplerOutput(QStringLiteral("pdfinfo"), pdf);
        if (out.isEmpty())
            QSKIP("pdfinfo is not installed");
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Page size: +714 x 441 pts"))), qPrintable(out));
        QVERIFY(out.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))));
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Title: +") + QRegularExpression::escape(title) + QLatin1Char('\n'))),
                 qPrintable(out));
    }
};

QTEST_MAIN(TestArchive)
#include "tst_archive.moc"
