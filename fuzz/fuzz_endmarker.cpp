// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: a download whose bytes, receive events and quiet spells
// come from the input, after a live frame that reported how many records the
// memory holds. A lone end marker, or one after a line end at the end of a
// read that the line's quiet follows, ends it; whole only when the records
// and the closing row all came; an early end counts them truly; what follows
// an end and is kept with it is exactly the bytes that came next, digits and
// line ends, and bounded.

#include "core/files.h"
#include "fuzzlink.h"
#include "framebuilder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzLink &line = [] () -> FuzzLink & {
        FuzzLink &l = fuzzLink();
        // The quiet after a read is the event loop's turn (a timer of 0 ms);
        // the line clock stands still, so no receive event follows a pause.
        l.link->setTimings(LoggerLink::Timings{0, 0, 0, 0});
        l.link->lineClock = [] { return qint64(0); }; // no pauses
        return l;
    }();
    FakeSerialPort *port = line.port;
    LoggerLink *link = line.link;
    if (size < 2)
        return 0;
    const int reported = 1 + data[0] % 64;
    line.reconnect();
    port->feed(FrameBuilder().records(reported).build());
    link->requestDownload(false);
    for (int i = 0; i < 100 && link->inRequestGap(); ++i)
        QCoreApplication::processEvents();
    if (link->mode() != LoggerLink::Mode::Download || link->inRequestGap())
        std::abort();

    bool finished = false;
    Download download;
    QByteArray after, tail;
    const QMetaObject::Connection onEnd =
        QObject::connect(link, &LoggerLink::downloadFinished, [&](const Download &d) { finished = true, download = d; });
    const QMetaObject::Connection onTail =
        QObject::connect(link, &LoggerLink::downloadTail, [&](const QByteArray &b) { tail += b; });
    // A quiet line: the link's timers run. A read that ended with a line end
    // and "A" is the end marker then.
    const auto quiet = [&] {
        const QString dump = link->dump();
        const bool endsWithMarker = dump.endsWith(QLatin1String("\nA")) || dump.endsWith(QLatin1String("\rA"));
        const bool open = link->mode() == LoggerLink::Mode::Download;
        QCoreApplication::processEvents();
        if (open && endsWithMarker && !finished)
            std::abort();
    };
    // Each event: a byte giving its length, then its bytes; 0xff a quiet spell.
    for (size_t i = 1; i < size;) {
        if (data[i] == 0xff) {
            ++i;
            quiet();
            continue;
        }
        const size_t length = 1 + data[i++] % 40;
        const size_t n = qMin<size_t>(length, size - i);
        const QByteArray chunk(reinterpret_cast<const char *>(data) + i, qsizetype(n));
        i += n;
        const bool before = finished;
        port->feed(chunk);
        if (before)
            after += chunk;
    }
    quiet();
    QObject::disconnect(onEnd);
    QObject::disconnect(onTail);
    if (link->isConnected())
        link->toggleConnection(); // closes a tail still open
    if (!finished)
        return 0;
    const int lineEnds = int(download.dump.count(QLatin1Char('\n')));
    const bool whole = lineEnds - 2 >= reported;
    if (whole != (download.end == Download::End::Whole))
        std::abort();
    if (!whole && download.records != qBound(0, lineEnds - 1, reported))
        std::abort();
    // What was kept after the end is what came after it, as it came (the
    // port drops NUL bytes).
    after.replace(QByteArray(1, '\0'), QByteArray());
    if (!after.startsWith(tail) || tail.size() > kDownloadLimit + 1)
        std::abort();
    for (qsizetype k = 0; k < tail.size(); ++k) {
        const char c = tail.at(k);
        const bool endMarker = c == 'A' && k == tail.size() - 1;
        if (!endMarker && c != '\r' && c != '\n' && (c < '0' || c > '9'))
            std::abort();
    }
    return 0;
}
