// Writes a PNG of every window, offscreen: before any frame and after one
// live frame (the one given, or one from the simulated logger's model).
//   virdelo-screenshots [OUTPUT_DIR [FRAME]]
// FRAME is the live status frame's 103 digits (position 103, the CR, is added).

#include "core/formats.h"
#include "link/loggerlink.h"
#include "sim/loggermodel.h"
#include "testsupport/fakeserialport.h"
#include "windows/aboutwindow.h"
#include "windows/chartwindow.h"
#include "windows/clockwindow.h"
#include "windows/datawindow.h"
#include "windows/helpwindow.h"
#include "windows/mainwindow.h"
#include "windows/ratewindow.h"
#include "windows/thermometerwindow.h"
#include "windows/windowset.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

static void save(QWidget *w, const QString &dir, const QString &name)
{
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    w->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(dir);

    applyApplicationFormats();
    auto *port = new FakeSerialPort;
    LoggerLink link(port);
    WindowSet windows(link);
    windows.mainWindow()->setPortConfigured(true);
    windows.mainWindow()->onActivated(); // as at start: formats set, progress pie hidden

    save(windows.mainWindow(), dir, QStringLiteral("main-before-frame"));
    save(windows.thermometerWindow(), dir, QStringLiteral("thermometers-before-frame"));

    link.toggleConnection();
    LoggerModel model(QDateTime(QDate(2026, 12, 11), QTime(14, 30, 5)), 120, 4, 151);
    const QByteArray frame = argc > 2 ? QByteArray(argv[2]) + '\r' : model.liveFrame();
    port->feed(frame);
    save(windows.mainWindow(), dir, QStringLiteral("main-after-frame"));
    save(windows.thermometerWindow(), dir, QStringLiteral("thermometers-after-frame"));
    save(windows.aboutWindow(), dir, QStringLiteral("about"));
    save(windows.helpWindow(), dir, QStringLiteral("help"));
    windows.dataWindow()->setDownload(Download{QString::fromLatin1(model.dump(false)) + QLatin1Char('A'), {}, {}});
    windows.dataWindow()->rebuild();
    save(windows.dataWindow(), dir, QStringLiteral("data"));
    windows.chartWindow()->setSource(windows.dataWindow()->grid, windows.dataWindow()->dumpLineCount());
    save(windows.chartWindow(), dir, QStringLiteral("chart"));
    save(windows.rateWindow(), dir, QStringLiteral("rate"));
    save(windows.clockWindow(), dir, QStringLiteral("clock"));
    return 0;
}
