// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The recording store: a frame appended with its summaries (processor time
// a frame, bytes on disk a frame), and the summaries a trend draws from a
// store of a month at a frame a second and of a day at the wire's 18.5
// frames a second (made once under the temporary folder, then reused):
// the whole span on 1000 columns, any hour, one scroll step; and the same
// in a trend window: the store opened and painted whole, an hour of it, a
// scroll step, with the memory it takes.

#include "data/livelog.h"
#include "data/livelogimport.h"
#include "data/recordingstore.h"
#include "data/storeexport.h"
#include "data/xlsxexport.h"
#include "testsupport/parts.h"
#include "testsupport/processlimits.h"
#include "widgets/channelplot.h"
#include "windows/trendwindow.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <memory>

namespace {
constexpr qint64 kStart = 1'780'000'000'000LL;
constexpr qint64 kDayMs = 24 * 3600 * 1000LL;
constexpr int kColumns = 1000;

StoredFrame frameAt(qint64 i, qint64 ms)
{
    StoredFrame f;
    f.pcMs = ms;
    f.loggerTime = packLoggerTime(SampleTime{26, 12, 16, 10, 20, int(i % 60)});
    for (int k = 0; k < kChannelCount; ++k)
        f.readings[size_t(k)] = int(600 + 150 * k + 120 * std::sin(double(i) / (3000.0 + 400 * k)) + (i * (k + 3)) % 17);
    f.batteryCode = 25;
    f.memoryCounter = 31 + 32 * int(i % 2000);
    return f;
}

double processSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// Appends `frames` at `perSecond`, committed once a second as the store's
// timer does.
void fill(RecordingStore &store, qint64 frames, double perSecond)
{
    const int perCommit = std::max(1, int(std::lround(perSecond)));
    for (qint64 i = 0; i < frames; ++i) {
        if (store.append(frameAt(i, kStart + qint64(double(i) * 1000.0 / perSecond))))
            std::abort();
        if ((i + 1) % perCommit == 0 && store.commit())
            std::abort();
    }
    if (store.commit())
        std::abort();
}

// A store made once and kept under the temporary folder for later runs.
QString storeOf(const char *name, qint64 frames, double perSecond)
{
    const QString path = QDir::temp().filePath(QStringLiteral("virdelo-bench-%1-%2.db").arg(QLatin1String(name)).arg(frames));
    if (QFile::exists(path + QStringLiteral(".done")))
        return path;
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    {
        RecordingStore store;
        if (store.open(path, true))
            std::abort();
        fill(store, frames, perSecond);
    }
    QFile(path + QStringLiteral(".done")).open(QIODevice::WriteOnly);
    return path;
}

void BM_StoreAppend(benchmark::State &state)
{
    const double perSecond = double(state.range(0)) / 10.0;
    QTemporaryDir dir;
    RecordingStore store;
    if (store.open(dir.filePath(QStringLiteral("r.db")), true))
        std::abort();
    qint64 i = 0;
    const double cpu0 = processSeconds();
    const int perCommit = std::max(1, int(std::lround(perSecond)));
    for (auto _ : state) {
        if (store.append(frameAt(i, kStart + qint64(double(i) * 1000.0 / perSecond))))
            std::abort();
        if (++i % perCommit == 0 && store.commit())
            std::abort();
    }
    if (store.commit())
        std::abort();
    state.counters["cpu_us_per_frame"] = (processSeconds() - cpu0) * 1e6 / double(i);
    // Closed: the WAL checkpointed into the file and gone.
    const QString path = store.path();
    store.close();
    state.counters["bytes_per_frame"] = double(QFileInfo(path).size()) / double(i);
}
BENCHMARK(BM_StoreAppend)->Arg(10)->Arg(185)->Iterations(200'000)->Unit(benchmark::kMicrosecond);

// The summaries of a span on kColumns columns, from the level the span asks for.
void drawSpan(const RecordingStore &store, qint64 fromMs, qint64 toMs)
{
    const double msPerColumn = double(toMs - fromMs) / kColumns;
    const int level = RecordingStore::levelFor(msPerColumn);
    if (level < 0) {
        qint64 n = 0;
        if (store.forEachFrame(fromMs, toMs, [&n](const StoredFrame &) {
                ++n;
                return true;
            }))
            std::abort();
        benchmark::DoNotOptimize(n);
    } else {
        const Outcome<std::vector<BucketSummary>> b = store.buckets(level, fromMs, toMs);
        if (!b)
            std::abort();
        benchmark::DoNotOptimize(b->size());
    }
}

void BM_StoreSpan(benchmark::State &state)
{
    const bool month = state.range(0) == 0;
    const QString path = month ? storeOf("mes", 30 * 86'400, 1.0) : storeOf("dia", qint64(18.5 * 86'400), 18.5);
    const qint64 span = month ? 30 * kDayMs : kDayMs;
    const int which = int(state.range(1)); // 0: everything, 1: an hour, 2: a scroll step of the whole
    RecordingStore store;
    if (store.open(path, false))
        std::abort();
    qint64 step = 0;
    for (auto _ : state) {
        switch (which) {
        case 0:
            drawSpan(store, store.firstMs(), store.lastMs() + 1);
            break;
        case 1: {
            const qint64 from = kStart + (step++ * 7'777'777) % (span - 3'600'000);
            drawSpan(store, from, from + 3'600'000);
            break;
        }
        default: {
            const qint64 from = kStart + (step++ % 20) * (span / 20);
            drawSpan(store, from, from + span / 2);
            break;
        }
        }
    }
    state.counters["frames"] = double(store.frameCount());
    state.counters["bytes_per_frame"] = double(store.bytesOnDisk()) / double(store.frameCount());
}
BENCHMARK(BM_StoreSpan)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"registro", "vista"})
    ->Unit(benchmark::kMillisecond);

// The trend window over a store: vista 0 opens a new window on the store
// and paints it whole (the resident memory it added, once the window is
// gone and made again); 1 paints any hour of it; 2 a scroll step of a view
// of half the span.
void BM_TrendOfStore(benchmark::State &state)
{
    const bool month = state.range(0) == 0;
    const QString path = month ? storeOf("mes", 30 * 86'400, 1.0) : storeOf("dia", qint64(18.5 * 86'400), 18.5);
    const qint64 span = month ? 30 * kDayMs : kDayMs;
    const int which = int(state.range(1));
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const double restKb = double(statusKb("VmRSS"));
    double peakKb = restKb;
    std::unique_ptr<TrendWindow> trend;
    auto openAndPaint = [&] {
        trend = std::make_unique<TrendWindow>();
        trend->resize(1000, 600);
        trend->show();
        if (trend->showStore(path))
            std::abort();
        part<ChannelPlot>(trend.get(), "chart")->replot(QCustomPlot::rpImmediateRefresh);
        peakKb = std::max(peakKb, double(statusKb("VmRSS")));
    };
    if (which != 0)
        openAndPaint();
    qint64 step = 0;
    for (auto _ : state) {
        if (which == 0) {
            openAndPaint();
            continue;
        }
        auto *plot = part<ChannelPlot>(trend.get(), "chart");
        qint64 from = 0, to = 0;
        if (which == 1) {
            from = kStart + (step++ * 7'777'777) % (span - 3'600'000);
            to = from + 3'600'000;
        } else {
            from = kStart + (step++ % 20) * (span / 40);
            to = from + span / 2;
        }
        plot->xAxis->setRange(double(from) / 1000.0, double(to) / 1000.0);
        plot->replot(QCustomPlot::rpImmediateRefresh);
    }
    QCoreApplication::processEvents();
    state.counters["frames"] = trend ? double(trend->source().framesAdded()) : 0;
    state.counters["MB_over_rest"] = (peakKb - restKb) / 1024.0;
}
BENCHMARK(BM_TrendOfStore)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"registro", "vista"})
    ->Unit(benchmark::kMillisecond);

// A live recording's file of 800,000 rows (99 MB, nine days at a frame a
// second) read into its store the first time (vez 0: the store made anew
// each time), and opened again once read (vez 1).
void BM_LiveLogImport(benchmark::State &state)
{
    const QString path = QDir::temp().filePath(QStringLiteral("virdelo-bench-en-vivo-800000.csv"));
    if (!QFile::exists(path + QStringLiteral(".done"))) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(liveLogHeading() + "\r\n");
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(kStart);
        for (qint64 i = 0; i < 800'000; ++i) {
            const StoredFrame frame = frameAt(i, kStart + i * 1000);
            LiveRow row = frame.toRow();
            row.pcTime = start.addSecs(i);
            f.write(liveRowText(row));
        }
        f.close();
        QFile(path + QStringLiteral(".done")).open(QIODevice::WriteOnly);
    }
    const bool again = state.range(0) == 1;
    const QString store = LiveLogImport::storePathFor(path);
    auto readAll = [&] {
        LiveLogImport import;
        if (import.begin(path))
            std::abort();
        while (!import.done()) {
            if (import.step())
                std::abort();
        }
        import.finish();
    };
    if (again)
        readAll();
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(store + suffix);
            state.ResumeTiming();
        }
        readAll();
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LiveLogImport)->Arg(0)->Arg(1)->ArgName("vez")->Unit(benchmark::kMillisecond);

// The statistics of a span from the summaries: the whole month, and a span
// of it with ends in the middle of every level's buckets.
void BM_StoreSummary(benchmark::State &state)
{
    const QString path = storeOf("mes", 30 * 86'400, 1.0);
    RecordingStore store;
    if (store.open(path, false))
        std::abort();
    const bool whole = state.range(0) == 0;
    const qint64 from = whole ? 0 : kStart + 3 * kDayMs + 7 * 3'600'000 + 61'234;
    const qint64 to = whole ? std::numeric_limits<qint64>::max() : kStart + 25 * kDayMs + 5 * 3'600'000 + 9'876;
    for (auto _ : state) {
        const Outcome<BucketSummary> s = store.summary(from, to);
        if (!s)
            std::abort();
        benchmark::DoNotOptimize(s->count);
    }
}
BENCHMARK(BM_StoreSummary)->Arg(0)->Arg(1)->ArgName("extremos")->Unit(benchmark::kMillisecond);

// The whole month (2.6 M frames) exported as users export it, a block at a
// time (as a live log, as CSV in Spanish, as a workbook of three data
// sheets), with how far the memory rose above what it was before.
void BM_StoreExport(benchmark::State &state)
{
    const auto form = StoreExport::Form(state.range(0));
    if (form == StoreExport::Form::Excel && !xlsxAvailable()) {
        state.SkipWithError("this build writes no workbooks");
        return;
    }
    const QString store = storeOf("mes", 30 * 86'400, 1.0);
    QTemporaryDir dir;
    const QString path = dir.filePath(form == StoreExport::Form::Excel ? QStringLiteral("mes.xlsx") : QStringLiteral("mes.csv"));
    qint64 rise = 0;
    for (auto _ : state) {
        const qint64 rest = statusKb("VmRSS");
        StoreExport exporting;
        if (exporting.begin(store, 0, std::numeric_limits<qint64>::max(), form, defaultChannelSettings(), path))
            std::abort();
        while (!exporting.done()) {
            if (exporting.step())
                std::abort();
            rise = std::max(rise, statusKb("VmRSS") - rest);
        }
    }
    state.counters["rss_rise_MB"] = double(rise) / 1024.0;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_StoreExport)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("forma")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
} // namespace
