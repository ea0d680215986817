// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// quirante-sim: plays the logger on a pseudo-terminal. Prints the device path
// on its first line, then serves until stopped.

#include "sim/simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Returns the master side of a new pseudo-terminal and stores the device path the application
// should open; -1 when opening, granting or unlocking fails, leaving errno from that call for the
// caller's perror.
int openPty(QByteArray *slavePath)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return -1;
    *slavePath = ptsname(master);
    // Raw from the start, so nothing is echoed or translated before the
    // application opens the device and sets its own mode.
    const int slave = ::open(slavePath->constData(), O_RDWR | O_NOCTTY);
    // When the device cannot be opened here, its mode is left as it was and the master is still
    // returned.
    if (slave >= 0) {
        termios t{};
        if (tcgetattr(slave, &t) == 0) {
            cfmakeraw(&t);
            cfsetispeed(&t, B19200);
            cfsetospeed(&t, B19200);
            tcsetattr(slave, TCSANOW, &t);
        }
        ::close(slave);
    }
    // Non-blocking, so neither the read nor the write in the loop can stall the pacing; a write
    // that cannot go now just leaves its bytes pending.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return master;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    QString help = QStringLiteral("Uso: quirante-sim [OPCIONES]\n"
                                  "Registrador QUIRANTE simulado en un pseudoterminal: escribe la ruta del\n"
                                  "dispositivo en su primera línea y atiende hasta que se lo detiene.\n\n");
    // Registers one option and adds its line to a help text built by hand; the option name and
    // value are left-justified in 22 columns, so "--baud N" is padded with 14 spaces before its
    // text.
    auto opt = [&](const char *name, const char *text, const char *value = nullptr) {
        QCommandLineOption o{QString::fromLatin1(name)};
        QString shown = QStringLiteral("--") + QLatin1String(name);
        if (value) {
            o.setValueName(QLatin1String(value));
            shown += QLatin1Char(' ') + QString::fromUtf8(value);
        }
        help += QStringLiteral("  %1%2\n").arg(shown, -22).arg(QString::fromUtf8(text));
        parser.addOption(o);
        return o;
    };
    const auto fast = opt("fast", "envía sin el ritmo de 19200 baudios");
    const auto baud = opt("baud", "envía al ritmo de N baudios en lugar de 19200", "N");
    const auto interval = opt("interval", "período de las tramas en vivo, en ms (1000)", "MS");
    const auto samples = opt("samples", "muestras guardadas al arrancar, de 0 a 2000 (120)", "N");
    const auto rate = opt("rate", "código de tasa al arrancar, de 1 a 6 (4: 15 minutos)", "CÓDIGO");
    const auto battery = opt("battery", "código de batería (153)", "CÓDIGO");
    const auto offset = opt("clock-offset", "segundos de diferencia del reloj del logger con el PC", "S");
    const auto badEvery = opt("bad-every", "un carácter que no es dígito en una de cada N tramas", "N");
    const auto nul = opt("nul", "intercala bytes NUL en las tramas");
    const auto chunks = opt("chunks", "parte las tramas en trozos al azar, con pausas");
    const auto noEnd = opt("no-end-marker", "no envía la marca de fin tras una descarga");
    const auto endless = opt("endless", "tras la descarga sigue enviando registros sin fin, sin la marca de fin");
    const auto hangup = opt("hangup-after", "cuelga tras enviar N bytes", "N");
    const auto replug = opt("replug-after", "tras colgar, abre otra línea a los MS ms y escribe su ruta", "MS");
    const auto extra = opt("extra-records", "tras la descarga, N registros más antes de la marca de fin", "N");
    const auto stray = opt("stray-a", "un byte del registro N de la descarga llega como una \"A\" sola", "N");
    const auto dropByte = opt("drop-byte", "la trama N pierde un byte", "N");
    const auto chunk = opt("chunk", "escribe de N en N bytes al ritmo de la línea (de 1 a 64)", "N");
    const auto seed = opt("seed", "semilla del generador de fallas (1)", "N");
    const auto dumpFile = opt("dump-file", "escribe en ARCHIVO cada descarga tal como la envía", "ARCHIVO");
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(helpOption);
    help += QStringLiteral("  -h, --help            muestra esta ayuda y termina\n");
    if (!parser.parse(app.arguments())) {
        // An unknown option is named; any other parse error uses the parser's own text; both exit
        // with 2.
        const QString why = parser.unknownOptionNames().isEmpty()
                                ? parser.errorText()
                                : QStringLiteral("opción desconocida: ") + parser.unknownOptionNames().constFirst();
        std::fprintf(stderr, "quirante-sim: %s\nPruebe «quirante-sim --help».\n", qPrintable(why));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(help), stdout);
        return 0;
    }

    SimOptions o;
    o.fast = parser.isSet(fast);
    // An empty value takes the default the help shows; text that is not a number reads as 0, so
    // "--baud abc" gives 0 and is rejected below.
    o.baud = parser.value(baud).isEmpty() ? 19200 : parser.value(baud).toInt();
    o.frameIntervalMs = parser.value(interval).isEmpty() ? 1000 : parser.value(interval).toInt();
    o.storedSamples = parser.value(samples).isEmpty() ? 120 : parser.value(samples).toInt();
    o.rateCode = parser.value(rate).isEmpty() ? 4 : parser.value(rate).toInt();
    o.batteryCode = parser.value(battery).isEmpty() ? 153 : parser.value(battery).toInt();
    // Options without a default read an absent or non-numeric value as 0, which SimOptions treats
    // as off.
    o.clockOffsetSecs = parser.value(offset).toLongLong();
    o.badEvery = parser.value(badEvery).toInt();
    o.nulBytes = parser.isSet(nul);
    o.chunks = parser.isSet(chunks);
    o.noEndMarker = parser.isSet(noEnd);
    o.endless = parser.isSet(endless);
    o.hangupAfter = parser.value(hangup).toLongLong();
    o.replugAfterMs = parser.value(replug).toInt();
    o.extraRecords = parser.value(extra).toInt();
    o.strayEndMarker = parser.value(stray).toInt();
    o.dropByteOfFrame = parser.value(dropByte).toInt();
    o.chunk = parser.value(chunk).toInt();
    o.seed = parser.value(seed).isEmpty() ? 1u : parser.value(seed).toUInt();
    o.dumpFile = parser.value(dumpFile);
    // Only these values are range-checked here.
    if (o.frameIntervalMs <= 0 || o.rateCode < 1 || o.rateCode > 6 || o.baud <= 0 || o.chunk < 0 || o.chunk > 64) {
        std::fprintf(stderr, "quirante-sim: --interval, --rate, --baud o --chunk no válidos\n");
        return 2;
    }

    QByteArray path;
    int master = openPty(&path);
    if (master < 0) {
        std::perror("quirante-sim: pseudo-terminal");
        return 1;
    }
    // Flushed at once so a test reading stdout has the path before anything is served.
    std::printf("%s\n", path.constData());
    std::fflush(stdout);

    Simulator sim(o, LoggerModel(QDateTime::currentDateTime(), o.storedSamples, o.rateCode, o.batteryCode,
                                 o.clockOffsetSecs));
    QElapsedTimer clock;
    clock.start();
    QByteArray pending; // due, not yet written
    qint64 sent = 0;
    qint64 idleSince = 0;
    // A byte budget refilled by elapsed time and spent by writes, paced at ten bits a byte.
    double allowance = 0; // bytes the 19200-baud line may carry now
    qint64 lastMs = 0;
    // At 19200 baud this is 1.92 bytes per millisecond.
    const double bytesPerMs = o.baud / 10000.0;

    for (;;) {
        pollfd p{master, POLLIN, 0};
        // Polls more often while bytes wait, so writes follow the line's pace closely.
        const int timeout = pending.isEmpty() ? 5 : 1;
        if (::poll(&p, 1, timeout) < 0 && errno != EINTR)
            break;
        const qint64 now = clock.elapsed();
        // Hang-up means no process holds the device open.
        const bool connected = !(p.revents & POLLHUP);
        if (connected && (p.revents & POLLIN)) {
            char buf[256];
            // On a non-blocking master this may return -1 when nothing is there; the loop then
            // does nothing.
            const ssize_t n = ::read(master, buf, sizeof buf);
            for (ssize_t i = 0; i < n; ++i)
                sim.receive(buf[i], now);
        }
        // The model moves on before the tick, so a frame queued by it shows the current clock and
        // samples.
        sim.model().advance(QDateTime::currentDateTime());
        sim.tick(now, connected);
        if (!connected) {
            // Nobody holds the line: a real logger's bytes would be lost.
            sim.dropOutput();
            pending.clear();
            // Restarting both clocks here keeps a disconnected spell from counting as idle wire
            // time or as saved-up line budget.
            idleSince = now;
            lastMs = now;
            ::poll(nullptr, 0, 20);
            continue;
        }
        // Taken only as the line drains: an endless dump must not pile up here.
        if (pending.size() < 65536)
            pending += sim.takeDue(now, idleSince, pending.isEmpty());
        // The budget is capped at 64 bytes or five milliseconds' worth, whichever is more, so a
        // long pause cannot release a burst: at 19200 baud the cap is 64, at 192000 it is 96.
        allowance = qMin(allowance + (now - lastMs) * bytesPerMs, qMax(64.0, bytesPerMs * 5));
        lastMs = now;
        if (pending.isEmpty())
            continue;
        qsizetype n = o.fast ? pending.size() : qsizetype(allowance);
        if (o.chunk > 0) {
            // A FIFO's worth at a time, or what is left once the line has time for it.
            const qsizetype whole = qMin<qsizetype>(o.chunk, pending.size());
            // Writes only a whole chunk, or the shorter remainder, once the budget covers it; with
            // chunk 16 and 10 bytes of budget nothing goes yet.
            n = n >= whole ? whole : 0;
        }
        if (o.hangupAfter > 0)
            n = qMin<qsizetype>(n, o.hangupAfter - sent);
        if (n > 0) {
            // The budget may exceed what is pending, and the write may be partial, so only the
            // bytes actually written leave the queue.
            const ssize_t w = ::write(master, pending.constData(), size_t(qMin<qsizetype>(n, pending.size())));
            if (w > 0) {
                pending.remove(0, w);
                sent += w;
                allowance -= double(w);
                if (allowance < 0)
                    allowance = 0;
            }
        }
        if (o.hangupAfter > 0 && sent >= o.hangupAfter) {
            // Without a replug delay the program ends here and exits with 0.
            if (o.replugAfterMs <= 0)
                break;
            // The cable pulled and plugged back: the logger keeps its state,
            // what it was sending is lost, and the line comes back (a new
            // device here; the same one on a real port).
            ::close(master);
            sim.dropOutput();
            pending.clear();
            ::poll(nullptr, 0, o.replugAfterMs);
            master = openPty(&path);
            if (master < 0) {
                std::perror("quirante-sim: pseudo-terminal");
                return 1;
            }
            std::printf("%s\n", path.constData());
            std::fflush(stdout);
            // Cleared so the line hangs up only once; the count of bytes sent keeps running.
            o.hangupAfter = 0;
            lastMs = idleSince = clock.elapsed();
        }
        // While nothing waits this follows the clock, so it ends up as the moment the last byte
        // was written, the start of any pause takeDue measures.
        if (pending.isEmpty())
            idleSince = now;
    }
    ::close(master);
    return 0;
}
