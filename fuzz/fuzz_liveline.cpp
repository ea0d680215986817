// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: whatever comes on the live line, cut into receive events
// and pauses as the input says, the frame buffer stays bounded, and after a
// pause a good frame decodes whole with its own values, however it is cut.

#include "link/loggerlink.h"
#include "testsupport/fakeserialport.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {
// 14:30:05 on 05/11/07, battery 153, rate 5, every channel 100, 7 positions used.
const QByteArray kGood = QByteArray("301405110705") + "153" + "0" + "5" + QByteArray("00100").repeated(16) + "001000"
                         + "\r";
constexpr int kLongestChunk = 32;
constexpr uint8_t kPause = 0xff;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_liveline";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static qint64 now = 0;
    static FakeSerialPort *port = new FakeSerialPort;
    static LoggerLink *link = [] {
        auto *l = new LoggerLink(port);
        l->lineClock = [] { return now; };
        return l;
    }();
    static LiveFrame last;
    static const bool connected = (QObject::connect(link, &LoggerLink::frameDecoded, [](const LiveFrame &f) { last = f; }),
                                   true);
    (void)connected;
    // The fake port remembers what it was asked: not across millions of runs.
    port->log.clear();
    port->written.clear();
    if (link->isConnected())
        link->toggleConnection();
    link->toggleConnection(); // an empty frame buffer
    // Each event: a byte giving its length, then its bytes; 0xff a pause.
    for (size_t i = 0; i < size;) {
        const uint8_t b = data[i++];
        if (b == kPause) {
            now += 1000;
            continue;
        }
        const size_t n = qMin<size_t>(1 + b % kLongestChunk, size - i);
        port->feed(QByteArray(reinterpret_cast<const char *>(data) + i, qsizetype(n)));
        i += n;
        now += 1;
        if (link->frameBuffer().size() > kLiveFrameLength + 1 + kLongestChunk)
            std::abort();
    }
    // After a pause, a good frame, cut as the input's length says.
    now += 1000;
    last = LiveFrame{};
    const int chunk = 1 + int(size % 104);
    for (qsizetype at = 0; at < kGood.size(); at += chunk) {
        port->feed(kGood.mid(at, chunk));
        now += 1;
    }
    if (!last.complete() || last.channels[0] != 100 || last.channels[15] != 100 || last.timeText() != QLatin1String("14:30:05"))
        std::abort();
    QCoreApplication::processEvents();
    return 0;
}
