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

#include <cstdio>

#include <sys/resource.h>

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
        std::fprintf(stderr, "uso: virdelo-linecpu SIM [CHUNK [SEGUNDOS [INTERVALO_MS [trend]]]]\n");
        return 2;
    }
    const int chunk = args.value(2, QStringLiteral("14")).toInt();
    const int seconds = args.value(3, QStringLiteral("20")).toInt();
    const int interval = args.value(4, QStringLiteral("100")).toInt();
    const bool trend = args.value(5) == QLatin1String("trend");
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

    LoggerLink link(new SystemPort);
    PortSettings settings = link.portSettings();
    settings.portName = device;
    link.setPortSettings(settings);
    WindowSet windows(link);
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

    // Two seconds to settle, then the measured run, user and system time
    // apart.
    auto cpuMs = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        auto ms = [](const timeval &t) { return 1000.0 * double(t.tv_sec) + double(t.tv_usec) / 1000.0; };
        return std::pair{ms(u.ru_utime), ms(u.ru_stime)};
    };
    std::pair<double, double> cpuStart;
    int framesStart = 0;
    QElapsedTimer wall;
    QTimer::singleShot(2000, [&] {
        cpuStart = cpuMs();
        framesStart = frames;
        wall.start();
    });
    QTimer::singleShot(2000 + seconds * 1000, [&] {
        const auto [user, system] = cpuMs();
        const double userMs = user - cpuStart.first;
        const double systemMs = system - cpuStart.second;
        const int n = frames - framesStart;
        const double perFrame = n ? 1.0 / n : 0.0;
        std::printf("trozos de %d bytes%s: %d tramas en %.1f s, %.3f ms de CPU por trama (usuario %.3f, sistema %.3f), "
                    "%.2f%% de un núcleo\n",
                    chunk, trend ? ", con la tendencia" : "", n, wall.elapsed() / 1000.0, (userMs + systemMs) * perFrame,
                    userMs * perFrame, systemMs * perFrame, 100.0 * (userMs + systemMs) / double(wall.elapsed()));
        app.quit();
    });
    const int status = app.exec();
    link.toggleConnection();
    sim.terminate();
    sim.waitForFinished(3000);
    return status;
}
