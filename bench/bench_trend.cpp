// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The live trend: a frame appended to the live log and added to the
// trend's history; one drawing of the window (the extent of the span, every
// column summarised, painted) at each span, after a day of frames at one a
// second and at the wire's rate of about 18.5 a second; the process's memory
// after days of frames fed fast; the largest live log opened in the data
// window, charted, summed up and opened in a trend; the data window
// scrolled through it.

#include "core/files.h"
#include "testsupport/outcomes.h"
#include "data/csvexport.h"
#include "data/export.h"
#include "data/livelog.h"
#include "data/savedfile.h"
#include "data/statistics.h"
#include "data/trendhistory.h"
#include "data/xlsxexport.h"
#include "testsupport/parts.h"
#include "testsupport/processlimits.h"
#include "widgets/channelplot.h"
#include "windows/chartwindow.h"
#include "windows/datawindow.h"
#include "windows/stringgrid.h"
#include "windows/trendwindow.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {
constexpr qint64 kStart = 1'780'000'000'000LL;
constexpr qint64 kDayMs = 24 * 3600 * 1000LL;

ChannelReadings readingsAt(qint64 i)
{
    ChannelReadings r{};
    for (int k = 0; k < kChannelCount; ++k)
        r[size_t(k)] = int(600 + 150 * k + 120 * std::sin(double(i) / (3000.0 + 400 * k)) + (i * (k + 3)) % 17);
    return r;
}

double megabytes(qint64 kb)
{
    return double(kb) / 1024.0;
}

void BM_TrendHistoryAdd(benchmark::State &state)
{
    // A full day already in, so that the oldest frames are summarised as it goes.
    TrendHistory history;
    qint64 i = 0;
    for (; i * 54 <= kDayMs; ++i)
        history.add(kStart + i * 54, readingsAt(i));
    for (auto _ : state) {
        history.add(kStart + i * 54, readingsAt(i));
        ++i;
    }
}
BENCHMARK(BM_TrendHistoryAdd);

// One live frame's row appended to the live log and handed to the
// system (synced at most once a second), as each decoded frame is.
void BM_LiveRowToRecording(benchmark::State &state)
{
    QTemporaryDir dir;
    LiveLog recorder;
    recorder.setFolder(dir.path());
    recorder.begin(QDateTime::currentDateTime());
    LiveRow row;
    row.pcTime = QDateTime::currentDateTime();
    row.loggerTime = SampleTime{26, 12, 12, 10, 0, 0};
    row.battery = 75;
    row.memory = 120;
    qint64 i = 0;
    for (auto _ : state) {
        row.readings = readingsAt(i++);
        if (recorder.add(row))
            state.SkipWithError("the recording failed");
    }
}
BENCHMARK(BM_LiveRowToRecording)->Unit(benchmark::kMicrosecond);

// A trend window holding a day of frames `stepMs` apart, shown.
TrendWindow &dayOfFrames(qint64 stepMs)
{
    static std::map<qint64, std::unique_ptr<TrendWindow>> windows;
    std::unique_ptr<TrendWindow> &w = windows[stepMs];
    if (!w) {
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        w = std::make_unique<TrendWindow>();
        for (qint64 i = 0; i * stepMs <= kDayMs; ++i)
            w->addFrame(kStart + i * stepMs, readingsAt(i));
        w->show();
        QCoreApplication::processEvents();
    }
    return *w;
}

void BM_TrendRepaint(benchmark::State &state)
{
    const qint64 stepMs = state.range(1);
    TrendWindow &trend = dayOfFrames(stepMs);
    trend.setSpan(TrendWindow::Span(state.range(0)));
    auto *plot = part<ChannelPlot>(&trend, "chart");
    for (auto _ : state) {
        trend.refresh();
        plot->replot(QCustomPlot::rpImmediateRefresh);
    }
    state.counters["frames"] = double(trend.history().framesAdded());
}
BENCHMARK(BM_TrendRepaint)
    ->Args({int(TrendWindow::Span::TenMinutes), 1000})
    ->Args({int(TrendWindow::Span::Day), 1000})
    ->Args({int(TrendWindow::Span::TenMinutes), 54})
    ->Args({int(TrendWindow::Span::Day), 54})
    ->Args({int(TrendWindow::Span::All), 54})
    ->ArgNames({"span", "ms_between_frames"})
    ->Unit(benchmark::kMillisecond);

// Days of frames at the wire's rate into a shown trend, fed fast, then one
// drawing: the resident memory of the whole process after it.
void BM_TrendResidentMemory(benchmark::State &state)
{
    const qint64 days = state.range(0);
    double rss = 0;
    size_t held = 0;
    for (auto _ : state) {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        TrendWindow trend;
        trend.show();
        for (qint64 i = 0; i * 54 <= days * kDayMs; ++i)
            trend.addFrame(kStart + i * 54, readingsAt(i));
        trend.setSpan(TrendWindow::Span::All);
        part<ChannelPlot>(&trend, "chart")->replot(QCustomPlot::rpImmediateRefresh);
        rss = megabytes(statusKb("VmRSS"));
        held = trend.history().bytesHeld();
    }
    state.counters["rss_MB"] = rss;
    state.counters["history_MB"] = double(held) / (1024.0 * 1024.0);
}
// A live log as large as the program opens (a day and more at a
// frame a second), read into the data window's grid and into a trend.
QString largestLiveLogIn(const QString &folder)
{
    const QString path = folder + QStringLiteral("/en-vivo-2026-12-12-000000.csv");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(liveLogHeading() + "\r\n");
    LiveRow row;
    row.battery = 75;
    row.memory = 120;
    const QDateTime start(QDate(2026, 12, 12), QTime(0, 0, 0));
    for (qint64 i = 0;; ++i) {
        row.pcTime = start.addSecs(i);
        row.loggerTime = SampleTime{26, 12, 12, int(i / 3600 % 24), int(i / 60 % 60), int(i % 60)};
        row.readings = readingsAt(i * 18);
        const QByteArray text = liveRowText(row);
        if (f.size() + text.size() > kLiveLogLimit)
            break;
        f.write(text);
    }
    return path;
}

// Made once for every benchmark that opens it.
const QString &largestLiveLog()
{
    static QTemporaryDir dir;
    static const QString path = largestLiveLogIn(dir.path());
    return path;
}

// Each phase of opening the largest live log: the file read and decoded;
// into the data window, shown and its grid painted; the chart rebuilt from
// that grid and painted; the statistics of every row; into a trend; its CSV
// export; its text export ("GUARDAR") from the grid; its Excel workbook
// (where the build writes them). Time and
// peak memory above the rest before the phase (the windows exist at start-up).
enum class Into { Reading, DataWindow, Chart, Statistics, Trend, Csv, TextExport, Excel };

void BM_OpenLargestLiveLog(benchmark::State &state)
{
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString &path = largestLiveLog();
    const Into into = Into(state.range(0));
    const ChannelSettings channels = defaultChannelSettings();
    qint64 rows = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CurrentRecording current;
        auto data = std::make_unique<DataWindow>(current);
        auto chart = std::make_unique<ChartWindow>();
        auto trend = std::make_unique<TrendWindow>();
        std::optional<SavedFile> file;
        if (into != Into::Reading && into != Into::DataWindow && into != Into::Trend) {
            file = mustHave(readSavedFile(path));
            current.setSavedFile(*file);
            data->rebuild();
        }
        QCoreApplication::processEvents();
        const qint64 rest = statusKb("VmRSS");
        resetPeakMemory();
        state.ResumeTiming();
        switch (into) {
        case Into::Reading:
            file = mustHave(readSavedFile(path));
            break;
        case Into::DataWindow:
            file = mustHave(readSavedFile(path));
            current.setSavedFile(*file);
            data->show(); // rebuilt as it opens
            data->repaint();
            break;
        case Into::Chart:
            chart->setSource(data->cells(), data->recording());
            chart->show();
            part<ChannelPlot>(chart.get(), "chart")->replot(QCustomPlot::rpImmediateRefresh);
            break;
        case Into::Statistics: {
            const RecordingStatistics s = statisticsOf(data->recording(), 1, data->recording().rowCount);
            benchmark::DoNotOptimize(s[0].samples);
            break;
        }
        case Into::Csv:
            benchmark::DoNotOptimize(csvText(data->recording(), &channels).size());
            break;
        case Into::TextExport:
            benchmark::DoNotOptimize(exportText(data->cells(), data->recording().rowCount).size());
            break;
        case Into::Excel:
            if (!xlsxAvailable()) {
                state.SkipWithError("this build writes no workbooks");
                break;
            }
            benchmark::DoNotOptimize(mustHave(xlsxBytes(recordingSheets(data->recording(), channels))).size());
            break;
        case Into::Trend:
            file = mustHave(readSavedFile(path));
            trend->showLiveLog(*file, path);
            trend->show();
            trend->repaint();
            break;
        }
        state.PauseTiming();
        peak = qMax(peak, statusKb("VmHWM") - rest);
        rows = file ? qint64(file->recording.readings.size()) : 0;
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["peak_MB_above_rest"] = megabytes(peak);
}
BENCHMARK(BM_OpenLargestLiveLog)
    ->DenseRange(0, 7)
    ->ArgName("into_read_data_chart_statistics_trend_csv_text_excel")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The data window holding the largest live log, shown: one scroll step and
// the grid's repaint with its row numbers, a page down at a time to the end
// and up again, or from the first row to the last and back.
void BM_ScrollTheLargestRecording(benchmark::State &state)
{
    const QString &path = largestLiveLog();
    CurrentRecording current;
    DataWindow data(current);
    current.setSavedFile(mustHave(readSavedFile(path)));
    data.show();
    QCoreApplication::processEvents();
    auto *grid = part<StringGrid>(&data, "grid");
    QScrollBar *bar = grid->verticalScrollBar();
    const bool jump = state.range(0) == 1;
    int direction = 1;
    for (auto _ : state) {
        if (jump) {
            bar->setValue(bar->value() == bar->minimum() ? bar->maximum() : bar->minimum());
        } else {
            if (bar->value() == bar->maximum())
                direction = -1;
            else if (bar->value() == bar->minimum())
                direction = 1;
            bar->setValue(bar->value() + direction * bar->pageStep());
        }
        grid->repaint(); // the cells and the row numbers
    }
    state.counters["rows"] = double(data.recording().rowCount);
}
BENCHMARK(BM_ScrollTheLargestRecording)->Arg(0)->Arg(1)->ArgName("jump_to_the_other_end")->Unit(benchmark::kMillisecond);

BENCHMARK(BM_TrendResidentMemory)->Arg(1)->Arg(3)->ArgName("days")->Iterations(1)->Unit(benchmark::kSecond);
} // namespace
