// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Live frames through the link's receive dispatch into the windows (fake
// port, offscreen), against the 19200-baud wire rate of about 18.5 frames/s.
// With the main window shown, the events after each frame run too, so the
// painting of what changed is part of the time; with the trend shown, its
// drawings too (at most one each 100 ms, whatever the frame rate). Each
// frame is also appended to the live log.

#include "data/channelsettings.h"
#include "link/loggerlink.h"
#include "sim/loggermodel.h"
#include "testsupport/fakeserialport.h"
#include "windows/mainwindow.h"
#include "windows/trendwindow.h"
#include "windows/windowset.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr double kWireFramesPerSecond = 1920.0 / 104.0;

void BM_LiveFrameDispatch(benchmark::State &state)
{
    // The settings and the live log somewhere of their own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    auto *port = new FakeSerialPort;
    LoggerLink link(port);
    WindowSet windows(link);
    windows.setArchiveFolder(home.filePath(QStringLiteral("descargas")));
    windows.mainWindow()->setPortConfigured(true); // no port setup dialog when the window shows
    link.toggleConnection();
    const bool shown = state.range(1) == 1;
    if (shown) {
        windows.mainWindow()->show();
        QCoreApplication::processEvents();
    }
    if (state.range(2) == 1) {
        windows.trendWindow()->show();
        QCoreApplication::processEvents();
    }
    LoggerModel model(QDateTime(QDate(2026, 12, 11), QTime(12, 0, 0)), 100, 4, 153);
    QList<QByteArray> frames;
    for (int i = 0; i < 64; ++i) {
        model.advance(QDateTime(QDate(2026, 12, 11), QTime(12, 0, 0)).addSecs(i));
        frames << model.liveFrame();
    }
    const bool wholeFrames = state.range(0) == 1;
    size_t i = 0;
    for (auto _ : state) {
        const QByteArray &f = frames[int(i++ % size_t(frames.size()))];
        if (wholeFrames) {
            port->feed(f);
        } else {
            // The way a real port delivers at 19200 baud: a few bytes per event.
            for (qsizetype pos = 0; pos < f.size(); pos += 13)
                port->feed(f.mid(pos, 13));
        }
        if (shown)
            QCoreApplication::processEvents(); // the repaint of what changed
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x_wire_rate"] =
        benchmark::Counter(double(state.iterations()) / kWireFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LiveFrameDispatch)
    ->Args({1, 0, 0})
    ->Args({0, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 1})
    ->Args({0, 1, 1})
    ->ArgNames({"whole_frame", "shown", "trend"})
    ->Unit(benchmark::kMicrosecond);

// A frame's sixteen readings into values: fifteen thermocouples of every
// type, each with its reference junction on the LM35 of channel 16.
void BM_ThermocoupleFrame(benchmark::State &state)
{
    ChannelSettings channels = defaultChannelSettings();
    channels[15].conversion.kind = ChannelConversion::Kind::Lm35;
    ChannelReadings readings;
    for (size_t k = 0; k < 15; ++k) {
        ChannelConversion &c = channels[k].conversion;
        c.kind = ChannelConversion::Kind::Thermocouple;
        c.thermocouple = kThermocoupleTypes[k % std::size(kThermocoupleTypes)];
        c.gain = 5; // µV per count
        c.coldJunctionChannel = 16;
        readings[k] = int(200 + 100 * k); // 1 to 8 mV: every type in range
    }
    readings[15] = 231; // 23.1 °C
    for (auto _ : state)
        benchmark::DoNotOptimize(channelValues(channels, readings));
}
BENCHMARK(BM_ThermocoupleFrame)->Unit(benchmark::kMicrosecond);
} // namespace
