// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Live frames through the link's receive dispatch into the windows (fake
// port, offscreen), against the 19200-baud wire rate of about 18.5 frames/s.
// With the main window shown, the events after each frame run too, so the
// painting of what changed is part of the time; with the trend shown, its
// drawings too (at most one each 100 ms, whatever the frame rate). Each
// frame is also appended to the live log.

#include "data/alarms.h"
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

// Sixteen thermocouples of every type, each with alarm limits that the
// frames stay within (a change of alarm is rare: it writes to the alarm log
// and the alarms window): with the reference junction at a fixed
// temperature, or (junction_channel) on an LM35 on channel 16 in place of
// the sixteenth.
ChannelSettings thermocoupleChannels(bool junctionChannel, ChannelReadings &readings)
{
    ChannelSettings channels = defaultChannelSettings();
    for (size_t k = 0; k < size_t(kChannelCount); ++k) {
        ChannelConversion &c = channels[k].conversion;
        c.kind = ChannelConversion::Kind::Thermocouple;
        c.thermocouple = kThermocoupleTypes[k % std::size(kThermocoupleTypes)];
        c.gain = 5; // µV per count
        c.coldJunctionCelsius = 23.1;
        c.coldJunctionChannel = junctionChannel ? kChannelCount : 0;
        channels[k].alarm.high = 1800;
        channels[k].alarm.low = -250;
        channels[k].alarm.openReading = 4000;
        readings[k] = int(200 + 100 * k); // 1 to 8.5 mV: every type in range
    }
    if (junctionChannel) {
        channels[15].conversion = ChannelConversion();
        channels[15].conversion.kind = ChannelConversion::Kind::Lm35;
        readings[15] = 231;
    }
    return channels;
}

// Out of line, so that an instruction count (valgrind --tool=callgrind
// --toggle-collect='*oneFrame*') takes the frames alone.
Q_NEVER_INLINE void oneFrame(FakeSerialPort &port, const QByteArray &frame, bool whole, bool shown)
{
    if (whole) {
        port.feed(frame);
    } else {
        // The way a real port delivers at 19200 baud: a few bytes per event.
        for (qsizetype pos = 0; pos < frame.size(); pos += 13)
            port.feed(frame.mid(pos, 13));
    }
    if (shown)
        QCoreApplication::processEvents(); // the repaint of what changed
}

void BM_LiveFrameDispatch(benchmark::State &state)
{
    // The settings and the live log somewhere of their own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    auto *port = new FakeSerialPort;
    LoggerSession session(port);
    LoggerLink &link = session.link();
    WindowSet windows(session);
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
    if (state.range(3) == 1) {
        ChannelReadings unused;
        windows.session().acceptChannelSettings(thermocoupleChannels(true, unused));
    }
    LoggerModel model(QDateTime(QDate(2026, 12, 11), QTime(12, 0, 0)), 100, 4, 153);
    QList<QByteArray> frames;
    for (int i = 0; i < 64; ++i) {
        model.advance(QDateTime(QDate(2026, 12, 11), QTime(12, 0, 0)).addSecs(i));
        frames << model.liveFrame();
    }
    const bool wholeFrames = state.range(0) == 1;
    size_t i = 0;
    for (auto _ : state)
        oneFrame(*port, frames[int(i++ % size_t(frames.size()))], wholeFrames, shown);
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x_wire_rate"] =
        benchmark::Counter(double(state.iterations()) / kWireFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LiveFrameDispatch)
    ->Args({1, 0, 0, 0})
    ->Args({0, 0, 0, 0})
    ->Args({1, 1, 0, 0})
    ->Args({0, 1, 0, 0})
    ->Args({1, 1, 1, 0})
    ->Args({0, 1, 1, 0})
    ->Args({1, 1, 1, 1})
    ->Args({1, 1, 0, 1})
    ->ArgNames({"whole_frame", "shown", "trend", "thermocouples"})
    ->Unit(benchmark::kMicrosecond);

// A frame's readings into values and its alarms checked, as the session
// does at every live frame.
void BM_ThermocoupleFrame(benchmark::State &state)
{
    ChannelReadings readings;
    const ChannelSettings channels = thermocoupleChannels(state.range(0) == 1, readings);
    AlarmMonitor alarms;
    alarms.setChannels(channels);
    QList<AlarmChange> changes;
    qint64 ms = 0;
    for (auto _ : state) {
        changes.clear();
        alarms.check(ms += 1000, readings, channelValues(channels, readings), changes);
        benchmark::DoNotOptimize(changes);
    }
}
BENCHMARK(BM_ThermocoupleFrame)->Arg(0)->Arg(1)->ArgName("junction_channel")->Unit(benchmark::kMicrosecond);
} // namespace
