// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logger link on a fake port for a fuzz target: made once, with the
// application object its timers need.

#include "link/loggerlink.h"
#include "testsupport/fakeserialport.h"

#include <QCoreApplication>

struct FuzzLink {
    FakeSerialPort *port;
    LoggerLink *link;

    // Connected afresh (an empty frame buffer); the fake port forgets what
    // it was asked, which would otherwise grow over millions of runs.
    void reconnect()
    {
        port->log.clear();
        port->written.clear();
        port->writes.clear();
        port->rtsChanges.clear();
        if (link->isConnected())
            link->toggleConnection();
        link->toggleConnection();
    }
};

inline FuzzLink &fuzzLink()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static FuzzLink made = [] {
        auto *port = new FakeSerialPort;
        return FuzzLink{port, new LoggerLink(port)};
    }();
    return made;
}
