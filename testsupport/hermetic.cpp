// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every test program: before main() runs, the program's home,
// settings, data, cache, state and runtime folders are a fresh temporary folder,
// removed at the end. Nothing of the user's (a settings file, recordings)
// reaches a test, and nothing of a test the user's. Nor does a notification
// reach the user's desktop: the session bus is one that does not exist,
// unless the test runs on a bus of its own (VIRDELO_TEST_BUS=1, under
// dbus-run-session).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
struct Isolation {
    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/virdelo-test-home-XXXXXX")};
    Isolation()
    {
        if (!home.isValid())
            qFatal("no temporary home for the tests: %s", qPrintable(home.errorString()));
        const QByteArray path = QFile::encodeName(home.path());
        qputenv("HOME", path);
        qputenv("USERPROFILE", path); // Windows' home
        // Windows' settings and data folders are read from these too.
        for (const char *name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "APPDATA", "LOCALAPPDATA"}) {
            const QByteArray folder = path + '/' + QByteArray(name).toLower();
            QDir().mkpath(QFile::decodeName(folder));
            qputenv(name, folder);
        }
        // The per-user runtime folder (sockets, locks) that a desktop session
        // gives, private as it must be; without it Qt warns on standard error,
        // where the program's trace is read.
        const QByteArray runtime = path + "/runtime";
        QDir().mkpath(QFile::decodeName(runtime));
        QFile::setPermissions(QFile::decodeName(runtime), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime);
        const QByteArray documents = path + "/documents"; // Windows' Documents
        QDir().mkpath(QFile::decodeName(documents));
        qputenv("VIRDELO_DOCUMENTS", documents);
        if (qgetenv("VIRDELO_TEST_BUS") != "1")
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path + "/no-bus");
    }
};
const Isolation isolation;
} // namespace
