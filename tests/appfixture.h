// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A session on a fake port and the eight windows around it for one test case,
// with the errors that would have gone to the error box recorded.

#include "core/errors.h"
#include "core/formats.h"
#include "link/loggerlink.h"
#include "session/session.h"
#include "testsupport/fakeserialport.h"
#include "testsupport/platformcases.h"
#include "testsupport/quicktimings.h"
#include "windows/aboutwindow.h"
#include "windows/chartwindow.h"
#include "windows/clockwindow.h"
#include "windows/datawindow.h"
#include "windows/helpwindow.h"
#include "windows/mainwindow.h"
#include "windows/ratewindow.h"
#include "windows/thermometerwindow.h"
#include "windows/windowset.h"
#include "scripteddialogs.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

struct AppFixture {
    FakeSerialPort *port = nullptr;
    std::unique_ptr<LoggerSession> session;
    LoggerLink *link = nullptr; // the session's
    std::unique_ptr<WindowSet> windows;
    MainWindow *main = nullptr;
    ThermometerWindow *thermometers = nullptr;
    DataWindow *data = nullptr;
    CurrentRecording *current = nullptr; // what the data window shows
    ChartWindow *chart = nullptr;
    RateWindow *rate = nullptr;
    ClockWindow *clock = nullptr;
    AboutWindow *about = nullptr;
    HelpWindow *help = nullptr;
    QStringList errors;
    std::shared_ptr<ScriptedDialogs> scripted;
    std::unique_ptr<QTemporaryDir> archive; // where this case's downloads are kept
    std::unique_ptr<QTemporaryDir> config; // this case's user settings

    void setUp(bool portConfigured = true)
    {
        applyApplicationFormats();
        // Nothing a case remembers reaches the user's settings, or the next case.
        config = std::make_unique<QTemporaryDir>();
        setSettingsFolder(config->path());
        errors.clear();
        setErrorSink([this](const Problem &p) { errors << p.message; });
        archive = std::make_unique<QTemporaryDir>();
        startWindows();
        main->setPortConfigured(portConfigured);
    }

    // The program started again (a new session on a new port, the same
    // archive): the settings are read anew.
    void restartWindows()
    {
        scripted.reset();
        windows.reset();
        session.reset();
        startWindows();
    }

    void startWindows()
    {
        port = new FakeSerialPort;
        session = std::make_unique<LoggerSession>(port);
        link = &session->link();
        link->setTimings(quickTimings());
        windows = std::make_unique<WindowSet>(*session);
        windows->setArchiveFolder(archive->filePath(QStringLiteral("descargas")));
        // Where a download goes when the archive cannot take it: never the user's home.
        windows->session().setFallbackFolders({archive->filePath(QStringLiteral("rescate"))});
        main = windows->mainWindow();
        thermometers = windows->thermometerWindow();
        data = windows->dataWindow();
        current = &windows->session().current();
        chart = windows->chartWindow();
        rate = windows->rateWindow();
        clock = windows->clockWindow();
        about = windows->aboutWindow();
        help = windows->helpWindow();
    }

    // The file dialogs and questions, answered by the test from now on.
    ScriptedDialogs &dialogs()
    {
        if (!scripted) {
            scripted = std::make_shared<ScriptedDialogs>();
            windows->setDialogs(scripted);
        }
        return *scripted;
    }

    void tearDown()
    {
        scripted.reset();
        windows.reset();
        session.reset();
        link = nullptr;
        archive.reset();
        setErrorSink(nullptr);
        port = nullptr;
    }

    // Connects or disconnects through the switch handler, as a click would.
    void toggleConnection() { runGuarded([this] { main->onConnectSwitchClicked(); }); }
    // Feeds a byte string of `length` characters straight into the frame buffer.
    void fillFrameBuffer(int length) { port->feed(QByteArray(length, '7')); }
};
