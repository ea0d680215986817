// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// What the live line costs, end to end: the simulated logger on a
// pseudo-terminal writes its frames at the wire's pace, N bytes at a time as
// a FIFO hands them over; the real port, the link and the main window (and
// the live trend, when asked) take them. Prints the frames decoded, the CPU
// time of this process per frame and its share of one core.
//   virdelo-linecpu SIM [CHUNK [SECONDS [INTERVAL_MS [trend]]]]
// CHUNK 0 leaves the simulator's own pacing (a byte or two an event).
// LINECPU_HIDDEN set: the main window is not shown, so nothing is painted
// (the line's and the session's cost alone).
// MODE lector-qt or lector-c in place of trend: no program at all, only a
// reader of the same port (a socket notifier in Qt's event loop, or a bare
// poll and read loop), which gives what waking up for each chunk costs on
// this machine before the program does anything with it.

#include "core/formats.h"
#include "link/loggerlink.h"
#include "link/systemport.h"
#include "windows/mainwindow.h"
#include "windows/windowset.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <QSocketNotifier>

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::pair<double, double> cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval &t) { return 1000.0 * double(t.tv_sec) + double(t.tv_usec) / 1000.0; };
    return std::pair{ms(u.ru_utime), ms(u.ru_stime)};
}

void report(const char *what, int chunk, int frames, double wallMs, std::pair<double, double> start)
{
    const auto [user, system] = cpuMs();
    const double userMs = user - start.first;
    const double systemMs = system - start.second;
    const double perFrame = frames ? 1.0 / frames : 0.0;
    std::printf("trozos de %d bytes%s: %d tramas en %.1f s, %.3f ms de CPU por trama (usuario %.3f, sistema %.3f), "
                "%.2f%% de un núcleo\n",
                chunk, what, frames, wallMs / 1000.0, (userMs + systemMs) * perFrame, userMs * perFrame,
                systemMs * perFrame, 100.0 * (userMs + systemMs) / wallMs);
}

// In the event loop: two seconds to settle, then the measured run, user and
// system time apart, then the loop ends. frames keeps counting meanwhile.
void measureInLoop(const char *what, int chunk, int seconds, const int &frames)
{
    struct Run {
        std::pair<double, double> cpu;
        int frames = 0;
        QElapsedTimer wall;
    };
    auto run = std::make_shared<Run>();
    QTimer::singleShot(2000, [run, &frames] {
        run->cpu = cpuMs();
        run->frames = frames;
        run->wall.start();
    });
    QTimer::singleShot(2000 + seconds * 1000, [run, &frames, what, chunk] {
        report(what, chunk, frames - run->frames, double(run->wall.elapsed()), run->cpu);
        QCoreApplication::quit();
    });
}

int openRaw(const QString &device)
{
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    cfsetspeed(&t, B19200);
    tcsetattr(fd, TCSANOW, &t);
    return fd;
}

// Reads what each wake-up brings and counts the frames' ends.
int takeChunk(int fd)
{
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    int ends = 0;
    for (ssize_t i = 0; i < n; ++i)
        ends += buffer[i] == '\r';
    return ends;
}

} // namespace

int main(int argc, char *argv[])
{
    // Nothing of the user's is read or written.
    QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(name, home.path().toLocal8Bit());
    WindowSet::prepareDisplay();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: virdelo-linecpu SIM [CHUNK [SEGUNDOS [INTERVALO_MS [trend|lector-qt|lector-c]]]]\n");
        return 2;
    }
    const int chunk = args.value(2, QStringLiteral("14")).toInt();
    const int seconds = args.value(3, QStringLiteral("20")).toInt();
    const int interval = args.value(4, QStringLiteral("100")).toInt();
    const QString mode = args.value(5);
    const bool trend = mode == QLatin1String("trend");
    applyApplicationFormats();

    QProcess sim;
    QStringList simArgs{QStringLiteral("--interval"), QString::number(interval)};
    if (chunk > 0)
        simArgs << QStringLiteral("--chunk") << QString::number(chunk);
    sim.start(args.at(1), simArgs);
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "virdelo-linecpu: el simulador no arrancó\n");
        return 1;
    }
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();

    if (mode == QLatin1String("lector-c") || mode == QLatin1String("lector-qt")) {
        const int fd = openRaw(device);
        if (fd < 0) {
            std::fprintf(stderr, "virdelo-linecpu: no se abre %s\n", qPrintable(device));
            return 1;
        }
        int frames = 0;
        int status = 0;
        if (mode == QLatin1String("lector-c")) {
            // The frame ends read in ms milliseconds, poll and read alone.
            const auto readFor = [fd](qint64 ms) {
                int ends = 0;
                QElapsedTimer wall;
                wall.start();
                for (qint64 now = 0; now < ms; now = wall.elapsed()) {
                    pollfd p{fd, POLLIN, 0};
                    if (::poll(&p, 1, int(ms - now)) > 0)
                        ends += takeChunk(fd);
                }
                return ends;
            };
            readFor(2000);
            const auto start = cpuMs();
            QElapsedTimer wall;
            wall.start();
            frames = readFor(seconds * 1000);
            report(", lector C", chunk, frames, double(wall.elapsed()), start);
        } else {
            QSocketNotifier notifier(fd, QSocketNotifier::Read);
            QObject::connect(&notifier, &QSocketNotifier::activated, [&frames, fd] { frames += takeChunk(fd); });
            measureInLoop(", lector Qt", chunk, seconds, frames);
            status = app.exec();
        }
        ::close(fd);
        sim.terminate();
        sim.waitForFinished(3000);
        return status;
    }

    LoggerSession session(new SystemPort);
    LoggerLink &link = session.link();
    PortSettings settings = link.portSettings();
    settings.portName = device;
    link.setPortSettings(settings);
    WindowSet windows(session);
    windows.setArchiveFolder(home.filePath(QStringLiteral("descargas")));
    MainWindow *main = windows.mainWindow();
    main->setPortConfigured(true);
    if (!qEnvironmentVariableIsSet("LINECPU_HIDDEN"))
        main->show();
    if (trend)
        main->findChild<QAction *>(QStringLiteral("trendAction"))->trigger();
    int frames = 0;
    QObject::connect(&link, &LoggerLink::frameDecoded, [&frames](const LiveFrame &f) { frames += f.complete(); });
    link.toggleConnection();

    measureInLoop(trend ? ", con la tendencia" : "", chunk, seconds, frames);
    const int status = app.exec();
    link.toggleConnection();
    sim.terminate();
    sim.waitForFinished(3000);
    return status;
}
