// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The recording store: frames kept as they came, summaries at every level
// that agree with the frames whoever reads them (the writer, a reader beside
// it, the writer opening it again after being killed), commits within a
// second, and what a crash leaves.

#include "data/csvexport.h"
#include "data/export.h"
#include "data/recordingstore.h"
#include "data/savedfile.h"
#include "data/statistics.h"
#include "data/storeexport.h"
#include "data/storerecorder.h"
#include "data/xlsxexport.h"
#include "testsupport/outcomes.h"
#include "workbookreader.h"
#include "testsupport/falldue.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
// Frames over `spanMs` every `stepMs`, with a pause in the middle, readings
// that wander and now and then jump; the same every run.
std::vector<StoredFrame> someFrames(qint64 startMs, qint64 spanMs, qint64 stepMs)
{
    std::vector<StoredFrame> out;
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) & 0x7FFF);
    };
    for (qint64 ms = startMs; ms < startMs + spanMs; ms += stepMs) {
        if (ms > startMs + spanMs / 3 && ms < startMs + spanMs / 3 + 5 * 60 * 1000)
            continue; // the line down five minutes
        StoredFrame f;
        f.pcMs = ms + next() % 7;
        f.loggerTime = packLoggerTime(SampleTime{26, 12, 16, 10, 20, int((ms / 1000) % 60)});
        for (int c = 0; c < kChannelCount; ++c)
            f.readings[size_t(c)] = (next() % 50 == 0) ? next() % 4096 : 1000 + 100 * c + next() % 40;
        f.batteryCode = 25;
        f.memoryCounter = 31 + 32 * int(out.size() % 2000);
        out.push_back(f);
    }
    return out;
}

// The buckets of `level` as the frames give them, worked out the long way.
std::map<qint64, BucketSummary> expectedBuckets(const std::vector<StoredFrame> &frames, int level)
{
    std::map<qint64, BucketSummary> out;
    const qint64 width = RecordingStore::kBucketMs[size_t(level)];
    for (const StoredFrame &f : frames) {
        BucketSummary &s = out[f.pcMs / width];
        s.bucket = f.pcMs / width;
        s.add(f.pcMs, f.readings);
    }
    return out;
}

// Two summaries of the same frames alike: the means kept to a sixteenth of
// a reading (rounded when written, and once more for a bucket that an
// earlier run left open).
void compareSummary(const BucketSummary &s, const BucketSummary &w, const QString &which)
{
    QCOMPARE(s.count, w.count);
    QCOMPARE(s.firstMs, w.firstMs);
    QCOMPARE(s.lastMs, w.lastMs);
    QCOMPARE(s.low, w.low);
    QCOMPARE(s.high, w.high);
    QCOMPARE(s.first, w.first);
    QCOMPARE(s.last, w.last);
    for (int c = 0; c < kChannelCount; ++c)
        QVERIFY2(std::abs(s.mean[size_t(c)] - w.mean[size_t(c)]) <= 1.0 / 16 + 1e-9,
                 qPrintable(QStringLiteral("%1 channel %2: %3, not %4").arg(which).arg(c + 1).arg(s.mean[size_t(c)]).arg(w.mean[size_t(c)])));
}

void compareBuckets(const RecordingStore &store, const std::vector<StoredFrame> &frames, qint64 fromMs, qint64 toMs)
{
    for (int level = 0; level < RecordingStore::kLevels; ++level) {
        const Outcome<std::vector<BucketSummary>> got = store.buckets(level, fromMs, toMs);
        QVERIFY2(got, qPrintable(got.problem().message));
        const std::map<qint64, BucketSummary> want = expectedBuckets(frames, level);
        QCOMPARE(got->size(), want.size());
        for (const BucketSummary &s : *got) {
            const auto it = want.find(s.bucket);
            QVERIFY2(it != want.end(), qPrintable(QStringLiteral("level %1 bucket %2").arg(level).arg(s.bucket)));
            compareSummary(s, it->second, QStringLiteral("level %1").arg(level));
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void appendAll(RecordingStore &store, const std::vector<StoredFrame> &frames)
{
    for (const StoredFrame &f : frames) {
        const Problem failed = store.append(f);
        QVERIFY2(!failed, qPrintable(failed.message));
    }
}

const qint64 kStart = QDateTime(QDate(2026, 12, 16), QTime(23, 10, 3)).toMSecsSinceEpoch();
} // namespace

class TestStore : public QObject {
    Q_OBJECT
private slots:
    // Every field of a frame, odd ones too, comes back as it went in, and
    // from a live log's row and back.
    void framesComeBackAsAdded_data()
    {
        QTest::addColumn<QList<int>>("readings");
        QTest::addColumn<qint64>("loggerTime");
        QTest::addColumn<QByteArray>("alarms");
        QList<int> converter, wide, negative;
        for (int c = 0; c < kChannelCount; ++c) {
            converter << (c == 3 ? 4095 : 17 * c);
            wide << (c == 5 ? 40000 : 2000);
            negative << (c == 0 ? -1 : 70000 + c);
        }
        QTest::newRow("the converter's twelve bits") << converter << packLoggerTime({26, 12, 16, 9, 5, 7}) << QByteArray();
        QTest::newRow("a field past twelve bits") << wide << packLoggerTime({26, 2, 32, 25, 61, 99}) << QByteArray("3:alta");
        QTest::newRow("past sixteen, and no logger time") << negative << qint64(-1) << QByteArray("1:baja 16:alta");
    }
    void framesComeBackAsAdded()
    {
        QFETCH(QList<int>, readings);
        QFETCH(qint64, loggerTime);
        QFETCH(QByteArray, alarms);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("registrador.db"));
        StoredFrame f;
        f.pcMs = kStart;
        f.loggerTime = loggerTime;
        std::copy(readings.begin(), readings.end(), f.readings.begin());
        f.batteryCode = 27;
        f.memoryCounter = 31 + 32 * 1999;
        f.alarms = alarms;
        {
            RecordingStore store;
            QVERIFY(!store.open(path, true));
            QVERIFY(!store.append(f));
        }
        RecordingStore store;
        QVERIFY(!store.open(path, false));
        QCOMPARE(store.frameCount(), 1);
        const Outcome<std::vector<StoredFrame>> back = store.frames(kStart, kStart + 1);
        QVERIFY(back && back->size() == 1);
        const StoredFrame &g = back->front();
        QCOMPARE(g.pcMs, f.pcMs);
        QCOMPARE(g.loggerTime, f.loggerTime);
        QCOMPARE(g.readings, f.readings);
        QCOMPARE(g.batteryCode, 27);
        QCOMPARE(g.memoryCounter, f.memoryCounter);
        QCOMPARE(g.alarms, alarms);
        // The live log's row says the same.
        const LiveRow row = g.toRow();
        QCOMPARE(row.battery, 13.5);
        QCOMPARE(row.memory, 1999.0);
        // A row always has a logger time: none is all its fields 0.
        QCOMPARE(StoredFrame::fromRow(row).loggerTime, loggerTime < 0 ? packLoggerTime(SampleTime()) : loggerTime);
        QCOMPARE(StoredFrame::fromRow(row).memoryCounter, f.memoryCounter);
    }

    // Three days at a frame every 3 s with a pause: every level's buckets
    // agree with the frames, read by the writer as it goes, by a reader,
    // and by the writer after it opened the store again and went on.
    void summariesAgreeWithTheFrames()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("registrador.db"));
        const std::vector<StoredFrame> all = someFrames(kStart, 3 * 86'400'000LL, 3000);
        const std::vector<StoredFrame> before(all.begin(), all.begin() + qsizetype(all.size() * 2 / 3));
        const std::vector<StoredFrame> after(all.begin() + qsizetype(before.size()), all.end());
        const qint64 end = all.back().pcMs + 1;
        {
            RecordingStore writer;
            QVERIFY(!writer.open(path, true));
            appendAll(writer, before);
            compareBuckets(writer, before, kStart, end);
            QVERIFY(!writer.commit());
            RecordingStore reader;
            QVERIFY(!reader.open(path, false));
            QCOMPARE(reader.frameCount(), qint64(before.size()));
            compareBuckets(reader, before, kStart, end);
        }
        RecordingStore writer;
        QVERIFY(!writer.open(path, true));
        QCOMPARE(writer.frameCount(), qint64(before.size()));
        appendAll(writer, after);
        compareBuckets(writer, all, kStart, end);
        QCOMPARE(writer.frameCount(), qint64(all.size()));
        QCOMPARE(writer.firstMs(), all.front().pcMs);
        QCOMPARE(writer.lastMs(), all.back().pcMs);
        // A span inside: the buckets it touches, whole.
        const qint64 from = kStart + 86'400'000LL + 1234;
        const qint64 to = from + 3'600'000;
        const Outcome<std::vector<BucketSummary>> minutes = writer.buckets(1, from, to);
        QVERIFY(minutes);
        QCOMPARE(minutes->front().bucket, from / 60'000);
        QCOMPARE(minutes->back().bucket, (to - 1) / 60'000);
    }

    // Any span's summary, with ends anywhere in any level's buckets, says
    // what its frames say, with the writer's open buckets too.
    void summaryOfAnySpan_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        const qint64 day = 86'400'000;
        QTest::newRow("everything") << qint64(0) << std::numeric_limits<qint64>::max();
        QTest::newRow("ends inside days, hours, minutes") << kStart + 7 * 3'600'000 + 61'234 << kStart + 2 * day + 5 * 3'600'000 + 9'876;
        // kStart is 3 s past a 10 s bucket's start, a frame every 3 s: two frames.
        QTest::newRow("inside one 10 s bucket") << kStart + 2 * day + 7'001 << kStart + 2 * day + 16'999;
        QTest::newRow("across the pause") << kStart + day - 60'000 << kStart + day + 10 * 60'000;
        QTest::newRow("in the pause: nothing") << kStart + day + 60'000 << kStart + day + 4 * 60'000;
    }
    void summaryOfAnySpan()
    {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QTemporaryDir dir;
        // The pause a third of the way in: a day in.
        const std::vector<StoredFrame> all = someFrames(kStart, 3 * 86'400'000LL, 3000);
        RecordingStore writer;
        QVERIFY(!writer.open(dir.filePath(QStringLiteral("registrador.db")), true));
        appendAll(writer, all);
        BucketSummary want;
        for (const StoredFrame &f : all)
            if (f.pcMs >= from && f.pcMs < to)
                want.add(f.pcMs, f.readings);
        const BucketSummary got = mustHave(writer.summary(from, to));
        QCOMPARE(got.count, want.count);
        QCOMPARE(want.count == 0, QByteArray(QTest::currentDataTag()).startsWith("in the pause"));
        if (want.count == 0)
            return;
        QVERIFY(want.count < qint64(all.size()) || from == 0);
        compareSummary(got, want, QStringLiteral("the span"));
    }

    // The PC's clock set back: the store stays in order, the frame kept.
    void clockSetBackKeepsTheOrder()
    {
        QTemporaryDir dir;
        RecordingStore store;
        QVERIFY(!store.open(dir.filePath(QStringLiteral("r.db")), true));
        StoredFrame f;
        for (qint64 ms : {kStart, kStart + 1000, kStart - 3'600'000, kStart + 2000}) {
            f.pcMs = ms;
            QVERIFY(!store.append(f));
        }
        const Outcome<std::vector<StoredFrame>> back = store.frames(kStart - 86'400'000, kStart + 86'400'000);
        QVERIFY(back);
        QList<qint64> times;
        for (const StoredFrame &g : *back)
            times << g.pcMs - kStart;
        QCOMPARE(times, (QList<qint64>{0, 1000, 1001, 2000}));
    }

    // A frame is committed within a second: a reader beside the writer sees
    // it once the commit's time has come, and the writer's open buckets too.
    void committedWithinASecond()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.db"));
        RecordingStore writer;
        QVERIFY(!writer.open(path, true));
        QVERIFY(runningTimers(&writer).isEmpty());
        const std::vector<StoredFrame> frames = someFrames(kStart, 30'000, 1000);
        appendAll(writer, frames);
        QCOMPARE(writer.findChild<QTimer *>(QStringLiteral("commitTimer"))->interval(), 1000);
        RecordingStore reader;
        QVERIFY(!reader.open(path, false));
        QCOMPARE(reader.frameCount(), 0);
        QVERIFY(fallDue(&writer, "commitTimer"));
        QVERIFY(runningTimers(&writer).isEmpty());
        QVERIFY(!reader.refresh());
        QCOMPARE(reader.frameCount(), qint64(frames.size()));
        compareBuckets(reader, frames, kStart, kStart + 60'000);
    }

    // What a crash leaves on disk (the files copied as they stand while a
    // transaction is open): every committed frame and its summaries, none
    // of the frames after.
    void aCrashLosesOnlyWhatWasNotCommitted()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.db"));
        const std::vector<StoredFrame> frames = someFrames(kStart, 2 * 3'600'000, 1000);
        const std::vector<StoredFrame> committed(frames.begin(), frames.begin() + 5000);
        RecordingStore writer;
        QVERIFY(!writer.open(path, true));
        appendAll(writer, committed);
        QVERIFY(!writer.commit());
        appendAll(writer, std::vector<StoredFrame>(frames.begin() + 5000, frames.end()));
        const QString copy = dir.filePath(QStringLiteral("copia.db"));
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QVERIFY(!QFile::exists(path + suffix) || QFile::copy(path + suffix, copy + suffix));
        RecordingStore after;
        QVERIFY(!after.open(copy, true));
        QCOMPARE(after.frameCount(), qint64(committed.size()));
        QCOMPARE(after.lastMs(), committed.back().pcMs);
        compareBuckets(after, committed, kStart, kStart + 86'400'000);
    }

    void levelForColumns_data()
    {
        QTest::addColumn<double>("msPerColumn");
        QTest::addColumn<int>("level");
        QTest::newRow("an hour on 1000 columns: the frames") << 3600.0 << -1;
        QTest::newRow("ten seconds a column") << 10'000.0 << 0;
        QTest::newRow("a day on 1000 columns") << 86'400.0 << 1;
        QTest::newRow("a month on 1000 columns") << 2'592'000.0 << 2;
        QTest::newRow("ten years on 1000 columns") << 315'360'000.0 << 4;
    }
    void levelForColumns()
    {
        QFETCH(double, msPerColumn);
        QFETCH(int, level);
        QCOMPARE(RecordingStore::levelFor(msPerColumn), level);
    }

    // A file that is none, or none there: told, naming it.
    void whatCannotBeOpenedIsTold()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("no-esta.db"));
        RecordingStore store;
        Problem failed = store.open(missing, false);
        QVERIFY(failed);
        QVERIFY2(failed.message.contains(QDir::toNativeSeparators(missing)), qPrintable(failed.message));
        const QString text = dir.filePath(QStringLiteral("texto.db"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
        file.close();
        failed = store.open(text, true);
        QVERIFY(failed);
        QVERIFY2(failed.message.contains(QDir::toNativeSeparators(text)), qPrintable(failed.message));
        QVERIFY(!store.isOpen());
    }

    // A store that fills while frames come (its size bound, as a full disk
    // does), then has room again: told once, the frames of the full spell
    // let go and recorded as a gap, every other frame kept; the frames
    // before the spell come back as they were added. Whether the timer's
    // commits or the frames' writes meet the full store first.
    void aFullStoreIsToldOnceAndLeavesAGap_data()
    {
        QTest::addColumn<bool>("commitByTimer");
        QTest::newRow("a write fails") << false;
        QTest::newRow("a commit fails") << true;
    }
    void aFullStoreIsToldOnceAndLeavesAGap()
    {
        QFETCH(bool, commitByTimer);
        QTemporaryDir dir;
        StoreRecorder recorder;
        QSignalSpy told(&recorder, &StoreRecorder::failed);
        recorder.setPath(dir.filePath(QStringLiteral("sub/r.db")));
        const std::vector<StoredFrame> frames = someFrames(kStart, 6 * 3'600'000, 1000);
        QList<Problem> problems;
        size_t full = 0, freed = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (i == 100)
                recorder.setSizeLimit(1); // no room past what is there
            if (full && !freed && i == full + 200) {
                recorder.setSizeLimit(0);
                freed = i;
            }
            if (const Problem p = recorder.add(frames[i]))
                problems << p;
            if (commitByTimer && (i % 3 == 0 || (i >= 100 && !full)))
                fallDue(&recorder.store(), "commitTimer");
            if (!full && (!problems.isEmpty() || !told.isEmpty()))
                full = i;
        }
        recorder.close();
        for (const QList<QVariant> &signal : std::as_const(told))
            problems << signal.at(0).value<Problem>();
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0].message.contains(QStringLiteral("el disco está lleno")), qPrintable(problems[0].message));
        QVERIFY(full > 0 && freed > 0);

        RecordingStore store;
        QVERIFY(!store.open(recorder.path(), false));
        const Outcome<std::vector<RecordingStore::Gap>> gaps = store.gaps(kStart, kStart + 86'400'000);
        QVERIFY(gaps);
        QVERIFY(!gaps->empty()); // a few rows may fit before it is full for good: more than one
        const Outcome<std::vector<StoredFrame>> kept = store.frames(kStart, kStart + 86'400'000);
        QVERIFY(kept);
        // Nothing lost but the gaps: every frame is kept or counted in one.
        qint64 lost = 0;
        for (const RecordingStore::Gap &gap : *gaps)
            lost += gap.lost;
        QCOMPARE(qint64(kept->size()) + lost, qint64(frames.size()));
        // Written again at the first try once there is room: within kRetryMs
        // and a frame of it.
        QVERIFY(gaps->back().beforeMs <= frames[freed].pcMs + StoreRecorder::kRetryMs + 1000);
        auto inGap = [&gaps](qint64 ms) {
            return std::any_of(gaps->begin(), gaps->end(), [ms](const auto &g) { return ms > g.afterMs && ms < g.beforeMs; });
        };
        size_t k = 0;
        for (const StoredFrame &f : frames) {
            if (inGap(f.pcMs))
                continue;
            QVERIFY2(k < kept->size(), qPrintable(QStringLiteral("frame at %1 missing").arg(f.pcMs)));
            QCOMPARE((*kept)[k].pcMs, f.pcMs);
            QCOMPARE((*kept)[k].readings, f.readings);
            ++k;
        }
        QCOMPARE(k, kept->size());
        compareBuckets(store, *kept, kStart, kStart + 86'400'000);
    }

    // Frames kept a day: older ones dropped as frames come (an hour's worth
    // at a time), their summaries kept, so that the whole span still counts
    // and draws; a reader sees the store start where its summaries do.
    void retentionDropsFramesAndKeepsSummaries()
    {
        QTemporaryDir dir;
        StoreRecorder recorder;
        recorder.setPath(dir.filePath(QStringLiteral("r.db")));
        recorder.setKeptDays(1);
        const std::vector<StoredFrame> frames = someFrames(kStart, 3 * 86'400'000, 60'000);
        for (const StoredFrame &f : frames)
            QVERIFY(!recorder.add(f));
        recorder.close();
        RecordingStore store;
        QVERIFY(!store.open(recorder.path(), false));
        const Outcome<std::vector<StoredFrame>> kept = store.frames(kStart, kStart + 4 * 86'400'000);
        QVERIFY(kept);
        const qint64 newest = frames.back().pcMs;
        QVERIFY(kept->front().pcMs >= newest - 86'400'000 - StoreRecorder::kRetentionEveryMs);
        QVERIFY(kept->front().pcMs <= newest - 86'400'000 + 60'000);
        QCOMPARE(kept->back().pcMs, newest);
        QCOMPARE(store.firstMs(), frames.front().pcMs);
        QCOMPARE(store.frameCount(), qint64(frames.size()));
        for (int level = 1; level < RecordingStore::kLevels; ++level) {
            const Outcome<std::vector<BucketSummary>> buckets = store.buckets(level, kStart, kStart + 4 * 86'400'000);
            QVERIFY(buckets);
            qint64 counted = 0;
            for (const BucketSummary &b : *buckets)
                counted += b.count;
            QCOMPARE(counted, qint64(frames.size()));
        }
    }
    // A span exported a block at a time says what the whole text of the same
    // frames says: the live log reads back as those frames, the CSV in
    // Spanish is byte for byte what the data window writes for them, the
    // workbook holds them all. The file chosen stays as it was until the
    // export is whole, and after a cancel; nothing is left beside it.
    void spanExportedInEachForm_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("name");
        QTest::newRow("live log") << int(StoreExport::Form::LiveLog) << QStringLiteral("datos.csv");
        QTest::newRow("CSV in Spanish") << int(StoreExport::Form::SpanishCsv) << QStringLiteral("datos.csv");
        QTest::newRow("Excel") << int(StoreExport::Form::Excel) << QStringLiteral("datos.xlsx");
    }
    void spanExportedInEachForm()
    {
        QFETCH(int, form);
        QFETCH(QString, name);
        const auto kind = StoreExport::Form(form);
        if (kind == StoreExport::Form::Excel && !xlsxAvailable())
            QSKIP("this build writes no workbooks");
        QTemporaryDir dir;
        const QString storePath = dir.filePath(QStringLiteral("registrador.db"));
        const std::vector<StoredFrame> frames = someFrames(kStart, 6 * 3'600'000, 1000);
        {
            RecordingStore store;
            QVERIFY(!store.open(storePath, true));
            for (const StoredFrame &f : frames)
                QVERIFY(!store.append(f));
        }
        ChannelSettings channels = defaultChannelSettings();
        channels[1].conversion.kind = ChannelConversion::Kind::Linear;
        channels[1].conversion.gain = 0.5;
        channels[1].conversion.unit = QStringLiteral("bar");
        const std::vector<StoredFrame> span(frames.begin() + 1000, frames.begin() + 9000);
        QDir out(dir.filePath(QStringLiteral("salida")));
        QVERIFY(out.mkpath(QStringLiteral(".")));
        const QString path = out.filePath(name);
        QVERIFY(!writeAdditionFile(path, "viejo"));

        StoreExport exporting;
        QVERIFY(!exporting.begin(storePath, span.front().pcMs, span.back().pcMs + 1, kind, channels, path));
        QCOMPARE(exporting.framesTotal(), qint64(span.size()));
        int steps = 0;
        while (!exporting.done()) {
            const Problem failed = exporting.step(3000);
            QVERIFY2(!failed, qPrintable(failed.message));
            if (++steps == 1)
                QCOMPARE(readAll(path), QByteArray("viejo"));
        }
        QVERIFY(steps >= 3);
        QCOMPARE(exporting.framesWritten(), qint64(span.size()));
        QCOMPARE(out.entryList(QDir::Files | QDir::Hidden), QStringList{name});
        const QByteArray written = readAll(path);

        Recording recording; // the same frames as the data window holds a live log's
        for (const StoredFrame &f : span) {
            recording.times << unpackLoggerTime(f.loggerTime);
            recording.readings << f.readings;
        }
        recording.rowCount = int(span.size());
        if (kind == StoreExport::Form::LiveLog) {
            const SavedFile file = mustHave(readSavedFile(path));
            QVERIFY2(file.damage.message.isEmpty(), qPrintable(file.damage.message));
            QCOMPARE(file.recording.readings, recording.readings);
            QCOMPARE(file.recording.times, recording.times);
            QCOMPARE(file.pcTimesMs.size(), span.size());
            for (size_t i = 0; i < span.size(); ++i)
                QCOMPARE(file.pcTimesMs[i] / 1000, span[i].pcMs / 1000);
        } else if (kind == StoreExport::Form::SpanishCsv) {
            QCOMPARE(written, spanishCsvText(recording, &channels));
        } else {
            checkWorkbook(path, recording);
        }

        // Again, cancelled half way: the first export stays.
        QVERIFY(!exporting.begin(storePath, span.front().pcMs, span.back().pcMs + 1, kind, channels, path));
        QVERIFY(!exporting.step(3000));
        exporting.cancel();
        QCOMPARE(readAll(path), written);
        QCOMPARE(out.entryList(QDir::Files | QDir::Hidden), QStringList{name});
        // To a folder that is not there: told, naming the file.
        const QString nowhere = dir.filePath(QStringLiteral("no-existe/") + name);
        StoreExport failing;
        Problem failed = failing.begin(storePath, span.front().pcMs, span.back().pcMs + 1, kind, channels, nowhere);
        while (!failed && !failing.done())
            failed = failing.step();
        QVERIFY2(failed.message.contains(QDir::toNativeSeparators(nowhere)), qPrintable(failed.message));
    }

    // A sheet past the rows a sheet holds goes on further sheets, named in
    // order, each row once, the first saying where the rest is.
    void longSheetsGoOnFurtherSheets_data()
    {
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("fits") << qint64(3) << QStringList{QStringLiteral("Datos")};
        QTest::newRow("one more") << qint64(4) << QStringList{QStringLiteral("Datos"), QStringLiteral("Datos 2")};
        QTest::newRow("three") << qint64(7)
                               << QStringList{QStringLiteral("Datos"), QStringLiteral("Datos 2"), QStringLiteral("Datos 3")};
    }
    void longSheetsGoOnFurtherSheets()
    {
        QFETCH(qint64, rows);
        QFETCH(QStringList, names);
        const XlsxSheet sheet{QStringLiteral("Datos"), {QStringLiteral("n")}, rows, [](qint64 r) { return TableRow{r}; }};
        const QList<XlsxSheet> parts = splitLongSheet(sheet, 3);
        QStringList got;
        QList<qint64> cells;
        for (const XlsxSheet &p : parts) {
            got << p.name;
            QVERIFY(p.rows <= 3);
            for (qint64 r = 0; r < p.rows; ++r)
                cells << std::get<qint64>(p.row(r).value(0));
        }
        QCOMPARE(got, names);
        QCOMPARE(cells.size(), rows);
        for (qint64 r = 0; r < rows; ++r)
            QCOMPARE(cells[r], r);
        const TableRow heading = parts.first().heading;
        if (parts.size() == 1)
            QCOMPARE(heading.size(), 1);
        else
            QCOMPARE(tableCellText(heading.value(1)),
                     QStringLiteral("Sigue en las hojas «Datos 2» a «%1»").arg(names.last()));
    }

private:
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The workbook read back by a spreadsheet library: its sheets, the rows of
    // the data, and the first and last samples' dates and readings.
    static void checkWorkbook(const QString &path, const Recording &recording)
    {
        static const char *script = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
ws = book["Datos"]
rows = list(ws.iter_rows(values_only=True))
print(json.dumps({"sheets": book.sheetnames, "rows": len(rows) - 1,
                  "first": [str(v) for v in rows[1]], "last": [str(v) for v in rows[-1]]}))
)";
        READ_WORKBOOK(book, script, path);
        QCOMPARE(book[QLatin1String("sheets")].toArray().toVariantList(),
                 (QVariantList{QStringLiteral("Datos"), QStringLiteral("Canales")}));
        QCOMPARE(book[QLatin1String("rows")].toInt(), recording.sampleCount());
        for (const char *which : {"first", "last"}) {
            const QJsonArray row = book[QLatin1String(which)].toArray();
            const int i = qstrcmp(which, "first") == 0 ? 0 : recording.sampleCount() - 1;
            const QDateTime t = recording.times.at(i).dateTime();
            QCOMPARE(row[0].toString(), t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            QCOMPARE(row[1].toString(), QString::number(recording.readings.at(i)[0]));
            QCOMPARE(row[17].toString(), QString::number(recording.readings.at(i)[1] * 0.5));
        }
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
