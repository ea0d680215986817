// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"
#include "errorbox.h"
#include "recorder.h"
#include "trace.h"
#include "core/errors.h"
#include "core/formats.h"
#include "core/platform.h"
#include "core/usersettings.h"
#include "link/systemport.h"
#include "session/session.h"
#include "widgets/accessibility.h"
#include "widgets/fonts.h"
#include "widgets/placement.h"
#include "windows/mainwindow.h"
#include "windows/windowset.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QSocketNotifier>

#include <cstdio>

namespace {
// One logger recorded without any window, and without a display: as a
// service runs it.
int recordHeadless(int &argc, char **argv, const CommandLine &line)
{
    logForTheJournal();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VIRDELO"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VIRDELO_VERSION));
    loadRegionalSeparators();
    installQtSpanish();
    auto *systemPort = new SystemPort; // the session's line owns it
    LoggerSession session(systemPort);
    traceLink(session.link(), *systemPort);
    PortSettings port = session.portSettings();
    port.portName = line.port;
    session.setPortSettings(port);
    Recorder recorder(session);
    platform::onEndRequested(&recorder, [&recorder] { recorder.finish(); });
    if (!recorder.record(line.download))
        return 1;
    const int status = app.exec();
    return status != 0 ? status : recorder.exitStatus();
}
} // namespace

int main(int argc, char *argv[])
{
    // Read before QApplication exists: --help, --version and a mistake need
    // no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = parseCommandLine(arguments);
    platform::useParentConsole();
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("virdelo"))).fileName();
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(commandLineHelp(program).toUtf8().constData(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(versionText().toUtf8().constData(), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fputs(QStringLiteral("%1: %2\nPruebe «%1 --help».\n").arg(program, line.error).toUtf8().constData(), stderr);
        return kUsageExitCode;
    case CommandLine::Action::Run:
        break;
    }
    if (line.headless)
        return recordHeadless(argc, argv, line);

    traceToStandardError();
    WindowSet::prepareDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VIRDELO"));
    QApplication::setApplicationVersion(QStringLiteral(VIRDELO_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/virdelo.png"))); // every window, and the task bar

    addShippedFonts(QApplication::applicationDirPath() + QStringLiteral("/fonts"));
    loadRegionalSeparators();
    installErrorBox();
    installQtSpanish();
    installInstrumentAccessibility();
    auto *systemPort = new SystemPort; // the session's line owns it
    LoggerSession session(systemPort);
    traceLink(session.link(), *systemPort);
    traceDialogs();
    // --port, else the port last connected to, else the platform's first.
    PortSettings port = session.portSettings();
    port.portName = line.port.isEmpty() ? rememberedValue(kLastPortKey, port.portName).toString() : line.port;
    session.setPortSettings(port);
    qCInfo(lcVirdelo, "puerto: %s", qPrintable(port.portName));
    WindowSet windows(session);
    // As by the close box: a running download is kept.
    platform::onEndRequested(&windows, [&windows] { windows.closeOnSignal(); });
    MainWindow *main = windows.mainWindow();
    centreOnDesktop(main);
    if (line.connect)
        main->setPortConfigured(true); // the port was given: no setup dialog
    main->show();
    // What a crash or a power cut left unfinished is kept before anything new starts.
    QMetaObject::invokeMethod(&windows, [&windows] { windows.recoverDownloads(); }, Qt::QueuedConnection);
    if (line.connect)
        QMetaObject::invokeMethod(main, [main] { runGuarded([main] { main->onConnectSwitchClicked(); }); },
                                  Qt::QueuedConnection);
    if (line.download)
        QMetaObject::invokeMethod(main, [main] { runGuarded([main] { main->onDownloadClicked(); }); },
                                  Qt::QueuedConnection);
    if (!line.file.isEmpty()) {
        const QString file = line.file;
        QMetaObject::invokeMethod(&windows, [&windows, file] { windows.openFile(file); }, Qt::QueuedConnection);
    }
    const int status = app.exec();
    // A download that no folder could take, left when the program ended.
    return session.lostData() ? 1 : status;
}
