// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: whatever comes on the live line, cut into receive events
// and pauses as the input says, the frame buffer stays under a frame, no
// frame decodes but at a closing character, and a good frame decodes whole
// with its own values, however it is cut, after a pause or right after a
// frame's end.

#include "fuzzlink.h"
#include "framebuilder.h"

#include <cstdint>
#include <cstdlib>

namespace {
LiveFrame last; // the last frame decoded
int decodings = 0;
const QByteArray kGood = FrameBuilder().build(); // 14:30:05, channel k reads 100 k
constexpr int kLongestChunk = 32;
constexpr uint8_t kPause = 0xff;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static qint64 now = 0;
    static FuzzLink &line = [] () -> FuzzLink & {
        FuzzLink &l = fuzzLink();
        l.link->lineClock = [] { return now; };
        QObject::connect(l.link, &LoggerLink::frameDecoded, [](const LiveFrame &f) {
            last = f;
            ++decodings;
        });
        return l;
    }();
    FakeSerialPort *port = line.port;
    LoggerLink *link = line.link;
    line.reconnect(); // an empty frame buffer
    decodings = 0;
    int frameEnds = 0;
    // Each event: a byte giving its length, then its bytes; 0xff a pause.
    for (size_t i = 0; i < size;) {
        const uint8_t b = data[i++];
        if (b == kPause) {
            now += 1000;
            continue;
        }
        const size_t n = qMin<size_t>(1 + b % kLongestChunk, size - i);
        const QByteArray chunk(reinterpret_cast<const char *>(data) + i, qsizetype(n));
        frameEnds += int(chunk.count(kFrameEnd));
        port->feed(chunk);
        i += n;
        now += 1;
        if (link->frameBuffer().size() >= kLiveFrameLength || decodings > frameEnds)
            std::abort();
    }
    // A good frame, cut as the input's length says: after a pause, and then
    // right after a frame's end.
    const int chunk = 1 + int(size % 104);
    for (const QByteArray &before : {QByteArray(), QByteArray(1, kFrameEnd)}) {
        now += before.isEmpty() ? 1000 : 1;
        last = LiveFrame{};
        port->feed(before);
        for (qsizetype at = 0; at < kGood.size(); at += chunk) {
            port->feed(kGood.mid(at, chunk));
            now += 1;
        }
        if (!last.complete() || last.channels[0] != 100 || last.channels[15] != 1600
            || last.timeText() != QLatin1String("14:30:05"))
            std::abort();
    }
    QCoreApplication::processEvents();
    return 0;
}
