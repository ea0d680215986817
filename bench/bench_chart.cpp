// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window's rebuild from a 2000-sample grid plus its first paint,
// for smooth curves and for the worst case (every channel jumping across the
// whole scale at every sample, as an open thermocouple does), against the
// dump's wire time at 19200 baud; and one repaint while scrolling.

#include "data/statistics.h"
#include "data/chartdata.h"
#include "testsupport/parts.h"
#include "sim/loggermodel.h"
#include "widgets/channelplot.h"
#include "windows/chartwindow.h"
#include "windows/datawindow.h"

#include <QTemporaryDir>
#include <QApplication>

#include <benchmark/benchmark.h>

namespace {
constexpr int kSamples = 2000;

struct Source {
    CellReader cells;
    Recording recording;
    qsizetype dumpBytes;
};

// The simulated logger's readings, through the data window's grid.
Source smoothSource(CurrentRecording &current, DataWindow &data)
{
    LoggerModel model(QDateTime(QDate(2026, 12, 11), QTime(12, 0, 0)), kSamples, 4, 153);
    current.setDump(QString::fromLatin1(model.dump(false)) + QLatin1Char('A'));
    data.rebuild();
    return {data.cells(), data.recording(), current.dump().size()};
}

// 0 and 4095 in turn, each channel in its own phase.
Source worstSource(qsizetype dumpBytes)
{
    auto cells = [](int column, int row) {
        const int channel = column - 2;
        return QString::number(((row + channel) % 2) ? 4095 : 0);
    };
    Recording recording;
    recording.rowCount = kSamples;
    return {cells, recording, dumpBytes};
}

void addWireRatio(benchmark::State &state, qsizetype dumpBytes)
{
    const double wireSeconds = double(dumpBytes) / 1920.0;
    state.counters["x_wire_time"] = benchmark::Counter(double(state.iterations()) * wireSeconds,
                                                        benchmark::Counter::kIsRate);
}

void BM_ChartRebuildAndFirstPaint(benchmark::State &state)
{
    CurrentRecording current;
    DataWindow data(current);
    const Source smooth = smoothSource(current, data);
    const Source source = state.range(0) == 0 ? smooth : worstSource(smooth.dumpBytes);
    ChartWindow window;
    window.setSource(source.cells, source.recording);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.rebuild();
        part<ChannelPlot>(&window, "chart")->replot(QCustomPlot::rpImmediateRefresh); // drawn and painted now
    }
    state.counters["points"] = double(part<ChannelPlot>(&window, "chart")->linePoints(0).size() * kChannelCount);
    addWireRatio(state, source.dumpBytes);
}
BENCHMARK(BM_ChartRebuildAndFirstPaint)->Arg(0)->Arg(1)->ArgName("worst_case")->Unit(benchmark::kMillisecond);

// The same with the views beside the specified one: every channel converted
// (LM35) and plotted in °C, dates and times along X.
void BM_ChartRebuildWithDatesAndUnits(benchmark::State &state)
{
    QTemporaryDir config; // the toggles are remembered: not in the user's settings
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    CurrentRecording current;
    DataWindow data(current);
    const Source source = smoothSource(current, data);
    ChartWindow window;
    ChannelSettings channels = defaultChannelSettings();
    for (ChannelSetting &c : channels)
        c.conversion.kind = ChannelConversion::Kind::Lm35;
    window.setChannelSettings(channels);
    window.setSource(source.cells, source.recording);
    window.setDateAxis(true);
    window.setConvertedUnits(true);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.rebuild();
        part<ChannelPlot>(&window, "chart")->replot(QCustomPlot::rpImmediateRefresh);
    }
    addWireRatio(state, source.dumpBytes);
}
BENCHMARK(BM_ChartRebuildWithDatesAndUnits)->Unit(benchmark::kMillisecond);

// Minimum, maximum and mean of 16 channels over a full memory, and the table.
void BM_StatisticsOfAFullMemory(benchmark::State &state)
{
    CurrentRecording current;
    DataWindow data(current);
    smoothSource(current, data);
    const Recording &recording = data.recording();
    ChannelSettings channels = defaultChannelSettings();
    channels[0].conversion.kind = ChannelConversion::Kind::Lm35;
    for (auto _ : state) {
        const RecordingStatistics s = statisticsOf(recording, 1, recording.sampleCount(), &channels);
        benchmark::DoNotOptimize(statisticsTable(s, recording, channels));
    }
    state.counters["samples"] = recording.sampleCount();
}
BENCHMARK(BM_StatisticsOfAFullMemory)->Unit(benchmark::kMicrosecond);

void BM_ChartScrollRepaint(benchmark::State &state)
{
    CurrentRecording current;
    DataWindow data(current);
    const Source source = smoothSource(current, data);
    ChartWindow window;
    window.setSource(source.cells, source.recording);
    window.show();
    QCoreApplication::processEvents();
    window.rebuild();
    ChannelPlot *chart = part<ChannelPlot>(&window, "chart");
    const QCPRange samples = chart->sampleRange();
    const QCPRange values = chart->valueRange();
    int step = 0;
    for (auto _ : state) {
        const double shift = double(step++ % 200);
        chart->zoomTo(QCPRange(samples.lower + shift, samples.upper + shift), values);
        chart->replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_ChartScrollRepaint)->Unit(benchmark::kMillisecond);
} // namespace
