// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The live readings kept on disk while connected: a row per decoded frame,
// nothing lost to a kill, a full disk told once, and the file read back.

#include "appfixture.h"
#include "testsupport/outcomes.h"
#include "framebuilder.h"
#include "simprocess.h"
#include "testfiles.h"
#include "testsupport/parts.h"
#include "testsupport/processlimits.h"
#include "core/files.h"
#include "core/localclock.h"
#include "core/usersettings.h"
#include "data/livelog.h"
#include "data/livelogimport.h"
#include "data/recordingstore.h"
#include "data/savedfile.h"
#include "windows/stringgrid.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <limits>

Q_DECLARE_METATYPE(LiveRow)

namespace {
LiveRow rowAt(int second, int reading)
{
    LiveRow r;
    r.pcTime = QDateTime(QDate(2026, 12, 12), QTime(10, 0, second));
    r.loggerTime = SampleTime{26, 12, 11, 14, 30, second};
    r.readings.fill(reading);
    r.battery = 75.5;
    r.memory = 120;
    return r;
}

QByteArray fileOf(int rows)
{
    QByteArray bytes = liveLogHeading() + "\r\n";
    for (int i = 0; i < rows; ++i)
        bytes += liveRowText(rowAt(i, 1000 + i));
    return bytes;
}

// The process in the zone `tz` (a POSIX rule: no zone files needed) until
// the guard goes.
auto inZone(const char *tz)
{
    const QByteArray oldTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", tz);
    return qScopeGuard([oldTz, hadTz] {
        if (hadTz)
            qputenv("TZ", oldTz);
        else
            qunsetenv("TZ");
    });
}

QStringList lines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
}
} // namespace

class TestLive : public QObject {
    Q_OBJECT
    AppFixture app;

    QStringList recordings() const
    {
        return QDir(app.windows->archiveFolder()).entryList({QStringLiteral("en-vivo-*.csv")}, QDir::Files);
    }

private slots:
    void cleanup() { app.tearDown(); }

    // A row as spreadsheets and the reader take it: the PC's local time, the
    // logger's fields as they came (a carried year too), the readings, then
    // battery, memory and the alarms.
    void rowText_data()
    {
        QTest::addColumn<LiveRow>("row");
        QTest::addColumn<QByteArray>("text");
        LiveRow r = rowAt(7, 4095);
        r.readings[15] = 0;
        r.alarms = "1A;16O";
        QTest::newRow("alarms") << r
                                << QByteArray("2026-12-12T10:00:07,2026-12-11T14:30:07,4095,4095,4095,4095,4095,4095,4095,4095,"
                                   "4095,4095,4095,4095,4095,4095,4095,0,75.5,120,1A;16O\r\n");
        r = rowAt(59, 1);
        r.pcTime = QDateTime(QDate(987, 1, 2), QTime(3, 4, 5));
        r.loggerTime = SampleTime{5, 1, 2, 0, 0, 0};
        r.battery = 100;
        r.memory = 1999.5;
        QTest::newRow("short fields zero-filled") << r
                                                  << QByteArray("987-01-02T03:04:05,2005-01-02T00:00:00,1,1,1,1,1,1,1,1,1,1,1,1,"
                                                     "1,1,1,1,100,1999.5,\r\n");
        r.loggerTime = SampleTime{105, 13, 32, 25, 60, 61};
        r.pcTime = QDateTime::fromMSecsSinceEpoch(0, Qt::OffsetFromUTC, -3 * 3600);
        QTest::newRow("carried logger fields, a UTC offset") << r
                                                             << QByteArray("1969-12-31T21:00:00,20105-13-32T25:60:61,1,1,1,1,1,1,1,"
                                                                "1,1,1,1,1,1,1,1,1,100,1999.5,\r\n");
    }
    void rowText()
    {
        QFETCH(LiveRow, row);
        QFETCH(QByteArray, text);
        QCOMPARE(liveRowText(row), text);
    }

    // The PC time of each frame, from a clock that asks the zone once a
    // minute: frames every second across a change to summer time and back,
    // and before the epoch, each the same as the system's own local time.
    void pcTimeFollowsTheZone()
    {
        const auto zone = inZone("CET-1CEST,M3.5.0,M10.5.0/3");
        const qint64 starts[] = {
            QDateTime(QDate(2026, 3, 29), QTime(0, 58, 30), Qt::UTC).toMSecsSinceEpoch(),
            QDateTime(QDate(2026, 10, 25), QTime(0, 59, 0, 500), Qt::UTC).toMSecsSinceEpoch(),
            -90500,
        };
        for (const qint64 start : starts) {
            LocalClock clock;
            for (qint64 ms = start; ms < start + 240000; ms += 1000) {
                const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
                const QDateTime held = clock.at(ms);
                QCOMPARE(held.toMSecsSinceEpoch(), ms);
                QCOMPARE(held.offsetFromUtc(), local.offsetFromUtc());
                QCOMPARE(held.date(), local.date());
                QCOMPARE(held.time(), local.time());
            }
        }
    }

    // Rows written every second across both changes of summer time, read
    // back: each PC time the instant the system gives its local date and
    // time (in the hour that comes twice, the system's own choice).
    void pcTimesReadBackAcrossTheZone()
    {
        const auto zone = inZone("CET-1CEST,M3.5.0,M10.5.0/3");
        for (const QDateTime &start : {QDateTime(QDate(2026, 3, 29), QTime(0, 58, 30), Qt::UTC),
                                       QDateTime(QDate(2026, 10, 25), QTime(0, 58, 30), Qt::UTC)}) {
            LocalClock clock;
            QByteArray bytes = liveLogHeading() + "\r\n";
            QList<QDateTime> written;
            for (int i = 0; i < 240; ++i) {
                LiveRow row = rowAt(i % 60, 1000);
                row.pcTime = clock.at(start.toMSecsSinceEpoch() + i * 1000);
                written << row.pcTime;
                bytes += liveRowText(row);
            }
            const SavedFile file = mustHave(parseSavedFile(bytes, QStringLiteral("en-vivo.csv")));
            QCOMPARE(qsizetype(file.pcTimesMs.size()), written.size());
            for (qsizetype i = 0; i < written.size(); ++i)
                QCOMPARE(file.pcTimesMs[size_t(i)],
                         QDateTime(written[i].date(), written[i].time()).toMSecsSinceEpoch());
        }
    }

    // A row's fields in the form written, and in others the general number
    // and date readings take or refuse.
    void rowFieldsReadBack_data()
    {
        QTest::addColumn<QString>("field"); // which field to replace
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("value"); // as read: the field's value as text
        QTest::newRow("reading as written") << "canal1" << "4095" << true << "4095";
        QTest::newRow("reading with zeros before") << "canal1" << "0012" << true << "12";
        QTest::newRow("reading of ten digits") << "canal1" << "2147483647" << true << "2147483647";
        QTest::newRow("reading past an int") << "canal1" << "2147483648" << false << "";
        QTest::newRow("reading with a sign") << "canal1" << "+5" << false << "";
        QTest::newRow("negative reading") << "canal1" << "-1" << false << "";
        QTest::newRow("reading empty") << "canal1" << "" << false << "";
        QTest::newRow("battery as written") << "bateria" << "75.5" << true << "75.5";
        QTest::newRow("battery with an exponent") << "bateria" << "1e+20" << true << "1e+20";
        QTest::newRow("battery negative") << "bateria" << "-3" << true << "-3";
        QTest::newRow("battery ending in a point") << "bateria" << "75." << true << "75";
        QTest::newRow("battery a word") << "bateria" << "mucha" << false << "";
        QTest::newRow("PC time as written") << "pc" << "2026-12-12T10:35:12" << true << "2026-12-12T10:35:12";
        QTest::newRow("PC time with milliseconds") << "pc" << "2026-12-12T10:35:12.250" << true
                                                   << "2026-12-12T10:35:12.250";
        QTest::newRow("PC time of a year before 1000") << "pc" << "987-01-02T03:04:05" << false << "";
        QTest::newRow("PC time of no day") << "pc" << "2026-02-30T10:35:12" << false << "";
        QTest::newRow("PC time at 24:00") << "pc" << "2026-12-12T24:00:00" << true << "2026-12-13T00:00:00.000";
        QTest::newRow("logger time as written") << "registrador" << "2026-12-11T14:30:07" << true << "26 12 11 14 30 7";
        QTest::newRow("logger time carried") << "registrador" << "20105-13-32T25:60:61" << true << "105 13 32 25 60 61";
        QTest::newRow("logger time of one digit") << "registrador" << "2026-12-11T14:30:7" << false << "";
        QTest::newRow("logger time of another century") << "registrador" << "1999-12-11T14:30:07" << false << "";
    }
    void rowFieldsReadBack()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(QString, value);
        QStringList fields = QString::fromLatin1(liveRowText(rowAt(7, 1000)).chopped(2)).split(QLatin1Char(','));
        const int at = field == QLatin1String("pc") ? 0
            : field == QLatin1String("registrador") ? 1
            : field == QLatin1String("bateria")     ? 18
                                                    : 2;
        fields[at] = text;
        const QString line = fields.join(QLatin1Char(','));
        for (const bool reader : {false, true}) { // alone, and as a file's rows are read
            LiveRow row;
            LocalTimeReader zone;
            QCOMPARE(parseLiveRow(line, row, reader ? &zone : nullptr), read);
            if (!read)
                continue;
            if (at == 0)
                QCOMPARE(row.pcTime.toString(Qt::ISODateWithMs).left(value.size()), value);
            else if (at == 1)
                QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6")
                             .arg(row.loggerTime.year)
                             .arg(row.loggerTime.month)
                             .arg(row.loggerTime.day)
                             .arg(row.loggerTime.hour)
                             .arg(row.loggerTime.minute)
                             .arg(row.loggerTime.second),
                         value);
            else if (at == 18)
                QCOMPARE(row.battery, value.toDouble());
            else
                QCOMPARE(QString::number(row.readings[0]), value);
        }
    }

    // The reader: what a crash, a full disk or a damaged file leaves.
    void readerOfRecordings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("samples"); // -1: refused
        QTest::addColumn<int>("damagedLine"); // 0: none
        const QByteArray whole = fileOf(3);
        QTest::newRow("whole") << whole << 3 << 0;
        QTest::newRow("torn last row, as a kill leaves it") << whole + liveRowText(rowAt(9, 5)).left(40) << 3 << 0;
        QTest::newRow("empty: the heading alone") << liveLogHeading() + "\r\n" << -1 << 0;
        QTest::newRow("no byte at all") << QByteArray() << -1 << 0;
        QByteArray bad = fileOf(4);
        bad.replace(",1001,", ",uno,");
        QTest::newRow("a row with a bad field") << bad << 1 << 3;
    }
    void readerOfRecordings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, samples);
        QFETCH(int, damagedLine);
        const Outcome<SavedFile> read = parseSavedFile(bytes, QStringLiteral("en-vivo.csv"));
        QVERIFY2(read.ok() == (samples >= 0), qPrintable(read.problem().message));
        if (!read)
            return;
        const SavedFile &file = *read;
        QCOMPARE(int(file.kind), int(SavedFile::Kind::Live));
        QCOMPARE(file.recording.sampleCount(), samples);
        QCOMPARE(file.recording.times.first().timeText(), QStringLiteral("14:30:00"));
        QCOMPARE(file.recording.readings.first()[0], 1000);
        QCOMPARE(file.damage.message.isEmpty(), damagedLine == 0);
        if (damagedLine)
            QVERIFY2(file.damage.message.contains(QStringLiteral("la línea %1 ").arg(damagedLine)), qPrintable(file.damage.message));
    }

    // A recording grows for as long as the logger stays connected: one
    // longer than any download opens, up to its own limit.
    void longRecordingsOpenUpToTheirLimit_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("opens");
        QTest::newRow("past a download's limit") << kSavedFileLimit + 4096 << true;
        QTest::newRow("past a recording's limit") << kLiveLogLimit + 4096 << false;
    }
    void longRecordingsOpenUpToTheirLimit()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, opens);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("en-vivo-2026-12-12-000000.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(liveLogHeading() + "\r\n");
        LiveRow row = rowAt(0, 1000);
        int rows = 0;
        const QDateTime start(QDate(2026, 12, 12), QTime(0, 0));
        // Refused by its size alone: past the limit, what it holds is not read.
        if (!opens)
            QVERIFY(f.resize(bytes));
        while (f.size() < bytes) {
            row.pcTime = start.addSecs(rows);
            row.loggerTime.second = rows % 60;
            row.readings[0] = rows % 4096;
            f.write(liveRowText(row));
            ++rows;
        }
        f.close();
        const Outcome<SavedFile> read = readSavedFile(path);
        if (!read) {
            const QString message = read.problem().message;
            QVERIFY2(!opens, qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("grabación en vivo es demasiado grande")), qPrintable(message));
            return;
        }
        QVERIFY2(opens, "read a recording past its limit");
        const SavedFile &file = *read;
        QCOMPARE(file.recording.sampleCount(), rows);
        QCOMPARE(file.recording.readings.last()[0], (rows - 1) % 4096);
        QCOMPARE(qint64(file.pcTimesMs.size()), qint64(rows));
        QCOMPARE(file.pcTimesMs.back(), start.addSecs(rows - 1).toMSecsSinceEpoch());
    }

    // A recording read into its store beside it, in blocks smaller than a
    // row now and then: every row a frame, a damaged row skipped, the row a
    // kill cut left for later. Cancelled half way, it goes on from there;
    // grown since (the connection went on), only the new rows are read;
    // read whole, it opens at once; written anew, it is read again.
    void recordingReadIntoItsStore()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("en-vivo-2026-12-12-000000.csv"));
        const QDateTime start(QDate(2026, 12, 12), QTime(0, 0));
        QList<LiveRow> rows;
        auto rowNumber = [&](int i) {
            LiveRow row = rowAt(0, 1000 + i % 3000);
            row.pcTime = start.addMSecs(qint64(i) * 54); // the wire's rate: several rows a second
            row.loggerTime.second = (i / 18) % 60;
            row.alarms = i % 100 == 0 ? QByteArray("1A;15B") : QByteArray();
            return row;
        };
        QByteArray text = liveLogHeading() + "\r\n";
        for (int i = 0; i < 3000; ++i) {
            rows << rowNumber(i);
            text += liveRowText(rows.last());
            if (i == 1500)
                text += "2026-12-12T00:01:21,dañada\r\n";
        }
        const QByteArray cut = liveRowText(rowNumber(3000));
        QVERIFY(writeFile(path, text + cut.left(20)));

        auto storedRows = [&]() -> QList<LiveRow> {
            RecordingStore store;
            if (store.open(LiveLogImport::storePathFor(path), false))
                return {};
            QList<LiveRow> out;
            const Outcome<std::vector<StoredFrame>> frames = store.frames(0, std::numeric_limits<qint64>::max());
            if (frames) {
                for (const StoredFrame &f : *frames)
                    out << f.toRow();
            }
            return out;
        };
        auto same = [&](const QList<LiveRow> &got, const QList<LiveRow> &want) {
            QCOMPARE(got.size(), want.size());
            for (qsizetype i = 0; i < want.size(); ++i) {
                // The file keeps whole seconds; the store, rows of one second a millisecond apart.
                QCOMPARE(got[i].pcTime.toSecsSinceEpoch(), want[i].pcTime.toSecsSinceEpoch());
                QCOMPARE(got[i].readings, want[i].readings);
                QCOMPARE(got[i].loggerTime.second, want[i].loggerTime.second);
                QCOMPARE(got[i].alarms, want[i].alarms);
                QCOMPARE(got[i].battery, want[i].battery);
                QCOMPARE(got[i].memory, want[i].memory);
            }
        };
        QCOMPARE(LiveLogImport::storePathFor(path), dir.filePath(QStringLiteral("en-vivo-2026-12-12-000000.sqlite")));

        // Cancelled after a few blocks.
        LiveLogImport import;
        QVERIFY(!import.begin(path));
        for (int i = 0; i < 10; ++i)
            QVERIFY(!import.step(4000));
        QVERIFY(!import.done());
        import.finish();
        const qsizetype before = storedRows().size();
        QVERIFY(before > 0 && before < rows.size());

        // Goes on from there, in blocks of a few rows.
        QVERIFY(!import.begin(path));
        while (!import.done())
            QVERIFY(!import.step(300));
        QCOMPARE(import.rowsSkipped(), qint64(1));
        import.finish();
        same(storedRows(), rows);

        // Read whole: at once.
        QVERIFY(!import.begin(path));
        QVERIFY(import.done());
        import.finish();

        // The connection went on: the cut row ends, more come.
        QByteArray more = cut.mid(20);
        rows << rowNumber(3000);
        for (int i = 3001; i < 3100; ++i) {
            rows << rowNumber(i);
            more += liveRowText(rows.last());
        }
        QFile grown(path);
        QVERIFY(grown.open(QIODevice::Append));
        grown.write(more);
        grown.close();
        QVERIFY(!import.begin(path));
        QVERIFY(!import.done());
        QVERIFY(!import.step());
        QVERIFY(import.done());
        import.finish();
        same(storedRows(), rows);

        // Written anew, shorter: read again from its start.
        QVERIFY(writeFile(path, liveLogHeading() + "\r\n" + liveRowText(rows[7])));
        QVERIFY(!import.begin(path));
        while (!import.done())
            QVERIFY(!import.step());
        import.finish();
        same(storedRows(), QList<LiveRow>{rows[7]});

        // Anything else is refused.
        const QString other = dir.filePath(QStringLiteral("otro.csv"));
        QVERIFY(writeFile(other, "fecha_hora,canal1\r\n"));
        const Problem refused = import.begin(other);
        QVERIFY2(refused.message.contains(QStringLiteral("no es una grabación en vivo")), qPrintable(refused.message));
        QVERIFY(!QFile::exists(LiveLogImport::storePathFor(other)));
    }

    // The recording's settings: a value that is no whole number is told at
    // start, naming the key, and ignored; good ones are taken quietly.
    void recordingSettingsThatAreNoNumberAreTold_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("told");
        QTest::newRow("both good") << QByteArray("[grabacion]\ndias_lecturas=30\ntamano_maximo_mb=500\n") << QString();
        QTest::newRow("days not a number")
            << QByteArray("[grabacion]\ndias_lecturas=treinta\n") << QStringLiteral("grabacion/dias_lecturas = \"treinta\"");
        QTest::newRow("a negative size")
            << QByteArray("[grabacion]\ntamano_maximo_mb=-5\n") << QStringLiteral("grabacion/tamano_maximo_mb = \"-5\"");
    }
    void recordingSettingsThatAreNoNumberAreTold()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, told);
        app.setUp();
        const QString path = userSettingsPath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(writeFile(path, settings));
        app.restartWindows();
        QCoreApplication::processEvents();
        if (told.isEmpty()) {
            QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
            return;
        }
        QCOMPARE(app.errors.size(), 1);
        QVERIFY2(app.errors.first().startsWith(QStringLiteral("Configuración de la grabación:")) && app.errors.first().contains(told),
                 qPrintable(app.errors.first()));
    }

    // A full disk: told once, naming the file and the reason; recording
    // stops, and what reached the disk reads back.
    void fullDiskIsToldOnce()
    {
        QTemporaryDir dir;
        LiveLog recorder;
        recorder.setFolder(dir.path());
        recorder.begin(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        QStringList told;
        Problem first;
        {
            FileSizeLimit limit(600);
            for (int i = 0; i < 10; ++i)
                if (const Problem p = recorder.add(rowAt(i, 1000 + i))) {
                    told << p.message;
                    first = p;
                }
        }
        QCOMPARE(told.size(), 1);
        // Its parts apart, for whoever says it another way (a log, a broker).
        QCOMPARE(first.where, recorder.path());
        QCOMPARE(first.systemError, EFBIG);
        QCOMPARE(first.why, QStringLiteral("el archivo supera el tamaño que el sistema permite"));
        QVERIFY2(told.first().contains(recorder.path()) && told.first().contains(QStringLiteral("supera el tamaño")),
                 qPrintable(told.first()));
        QVERIFY(!recorder.isRecording());
        QFile f(recorder.path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.size() <= 600);
        const SavedFile file = mustHave(parseSavedFile(bytes, recorder.path()));
        QVERIFY(file.recording.sampleCount() >= 1);
        QCOMPARE(file.damage.message, QString());
    }

    // In the program: complete frames only, off and on from the context menu,
    // the choice remembered.
    void completeFramesOnlyAndTheChoiceRemembered()
    {
        app.setUp();
        app.toggleConnection();
        int whole = 0, broken = 0;
        connect(app.link, &LoggerLink::frameDecoded, this,
                [&](const LiveFrame &f) { ++(f.complete() ? whole : broken); });
        QByteArray partial = FrameBuilder().channel(1, 999).build();
        partial[20] = 'Z'; // stops the decoding before the channels
        // A frame a second, as the logger sends them.
        qint64 now = 0;
        app.link->lineClock = [&now] { return now; };
        for (const QByteArray &bytes : {FrameBuilder().channel(1, 1234).build(), partial,
                                        FrameBuilder().channel(1, 1235).build(), FrameBuilder().channel(1, 1236).build()}) {
            now += 1000;
            app.port->feed(bytes);
        }
        QTRY_VERIFY(whole >= 2 && broken == 1);
        const QString path = QDir(app.windows->archiveFolder()).filePath(recordings().value(0));
        QStringList rows = lines(path).mid(1);
        rows.removeAll(QString());
        QCOMPARE(rows.size(), whole); // one row per frame decoded whole, none for the broken one
        QVERIFY(rows.first().contains(QStringLiteral(",1234,")));
        QVERIFY(rows.last().contains(QStringLiteral(",1236,")));
        for (const QString &row : std::as_const(rows))
            QVERIFY(!row.contains(QStringLiteral(",999,")));

        const int recorded = whole;
        auto *action = part<QAction>(app.main, "liveLogAction");
        QVERIFY(action->isChecked());
        action->trigger(); // off
        now += 1000;
        app.port->feed(FrameBuilder().channel(1, 1236).build());
        QTRY_VERIFY(whole > recorded);
        QCOMPARE(lines(path).size(), 1 + recorded + 1); // nothing more once off
        // The logger's store beside the file, committed once recording stopped:
        // the same frames.
        RecordingStore store;
        QCOMPARE(QFileInfo(app.session->storePath()).fileName(), LoggerSession::storeFileName(app.session->portSettings().portName));
        QVERIFY(!store.open(app.session->storePath(), false));
        const std::vector<StoredFrame> stored = *store.frames(0, std::numeric_limits<qint64>::max());
        QCOMPARE(int(stored.size()), recorded);
        QCOMPARE(stored.front().readings[0], 1234);
        QCOMPARE(stored.back().readings[0], 1236);
        for (size_t i = 0; i < stored.size(); ++i) {
            LiveRow row;
            QVERIFY(parseLiveRow(rows[qsizetype(i)], row));
            QCOMPARE(stored[i].toRow().pcTime.toString(Qt::ISODate), row.pcTime.toString(Qt::ISODate));
            QCOMPARE(stored[i].readings, row.readings);
        }
        QCOMPARE(openUserSettings()->value(QStringLiteral("en_vivo/grabar")).toBool(), false);
        LoggerSession nextSession(new FakeSerialPort);
        WindowSet nextRun(nextSession);
        QVERIFY(!part<QAction>(nextRun.mainWindow(), "liveLogAction")->isChecked());
    }

    // The program against the simulated logger (ten frames a second) until
    // it has decoded twenty or more, then killed: every frame it decoded is
    // a row (the last one at most cut), in order, and the file opens in the
    // data window.
    void killedAfterTwentyFramesAndReopened()
    {
        const QString program = qEnvironmentVariable("VIRDELO");
        if (program.isEmpty())
            QSKIP("VIRDELO names no program");
        SimProcess sim;
        const QString device = sim.start({QStringLiteral("--interval"), QStringLiteral("100")});
        QVERIFY(!device.isEmpty());
        QTemporaryDir home;
        QProcess run;
        run.setProcessEnvironment(tracedOffscreen(home.path()));
        run.setStandardErrorFile(home.filePath(QStringLiteral("stderr.txt")));
        run.start(program, {QStringLiteral("--port"), device, QStringLiteral("--connect")});
        QVERIFY(run.waitForStarted(5000));
        QStringList traced; // "dd/mm/yyyy hh:mm:ss" of each frame decoded whole
        auto readTrace = [&] {
            QFile log(home.filePath(QStringLiteral("stderr.txt")));
            traced.clear();
            if (!log.open(QIODevice::ReadOnly))
                return;
            const QRegularExpression frame(QStringLiteral("trama en vivo: (\\S+ \\S+)"));
            for (auto it = frame.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
                traced << it.next().captured(1);
        };
        QTRY_VERIFY_WITH_TIMEOUT((readTrace(), traced.size() >= 20), 30000);
        ::kill(pid_t(run.processId()), SIGKILL);
        QVERIFY(run.waitForFinished(5000));
        readTrace();

        const QDir folder(home.filePath(QStringLiteral("VIRDELO/descargas")));
        const QStringList files = folder.entryList({QStringLiteral("en-vivo-*.csv")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString path = folder.filePath(files.first());
        const SavedFile file = mustHave(readSavedFile(path));
        const Recording &r = file.recording;
        QVERIFY2(r.sampleCount() == traced.size() || r.sampleCount() == traced.size() - 1,
                 qPrintable(QStringLiteral("%1 rows, %2 frames").arg(r.sampleCount()).arg(traced.size())));
        for (int i = 0; i < r.sampleCount(); ++i)
            QCOMPARE(r.times.at(i).dateText() + QLatin1Char(' ') + r.times.at(i).timeText(), traced.at(i));
        // The store beside it: every frame up to the last second before the
        // kill (ten frames a second, the last commit at most a second old),
        // each as the file has it.
        const QStringList stores = folder.entryList({QStringLiteral("registrador-*.sqlite")}, QDir::Files);
        QCOMPARE(stores, QStringList{LoggerSession::storeFileName(device)});
        RecordingStore store;
        QVERIFY(!store.open(folder.filePath(stores.first()), false));
        const std::vector<StoredFrame> stored = *store.frames(0, std::numeric_limits<qint64>::max());
        QVERIFY2(qsizetype(stored.size()) <= traced.size() && qsizetype(stored.size()) >= traced.size() - 12,
                 qPrintable(QStringLiteral("%1 stored, %2 frames").arg(stored.size()).arg(traced.size())));
        for (size_t i = 0; i < stored.size() && qsizetype(i) < r.sampleCount(); ++i)
            QCOMPARE(stored[i].readings, r.readings.at(qsizetype(i)));

        // Opened as any saved file.
        app.setUp();
        QTimer::singleShot(0, this, [this] { app.data->close(); });
        app.windows->openFile(path);
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
        QCOMPARE(part<StringGrid>(app.data, "grid")->rowCountShown(), r.sampleCount() + 1);
        QCOMPARE(part<StringGrid>(app.data, "grid")->cell(2, 1), r.times.first().timeText());
    }
};

QTEST_MAIN(TestLive)
#include "tst_live.moc"
