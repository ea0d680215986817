// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: whatever the logger sends, through the link's receive
// dispatch (live frames or a download) and the data window's rebuild of the
// grid, must neither crash nor corrupt memory.

#include "core/errors.h"
#include "core/formats.h"
#include "data/export.h"
#include "session/session.h"
#include "testsupport/fakeserialport.h"
#include "windows/datawindow.h"
#include "windows/mainwindow.h"
#include "windows/windowset.h"
#include "scratchdir.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
constexpr int kExportedRows = 16;
constexpr qsizetype kLiveEvents = 256;
FakeSerialPort *port = nullptr;
LoggerSession *session = nullptr;
WindowSet *windows = nullptr;
int liveInputs = 0;

void setUpOnce()
{
    static int argc = 1;
    static char name[] = "fuzz_receive";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    applyApplicationFormats();
    setErrorSink([](const Problem &) {});
    port = new FakeSerialPort;
    session = new LoggerSession(port);
    windows = new WindowSet(*session);
    static QTemporaryDir archive(scratchDirTemplate(QStringLiteral("fuzz_receive")));
    windows->setArchiveFolder(archive.path());
    windows->mainWindow()->setPortConfigured(true);
    session->toggleConnection();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!port)
        setUpOnce();
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size) - 1);
    if (data[0] & 1) {
        // Live mode, in chunks whose sizes come from the input itself, and
        // at most kLiveEvents receive events: a megabyte a byte at a time
        // would cost a million events and find nothing a few frames do not.
        session->link().leaveDownloadMode();
        const qsizetype chunk = qMax<qsizetype>(1 + data[0] % 120, (bytes.size() + kLiveEvents - 1) / kLiveEvents);
        for (qsizetype pos = 0; pos < bytes.size(); pos += chunk)
            port->feed(bytes.mid(pos, chunk));
        // The trend keeps every frame of the last day, and a fuzzer sends in
        // a minute more than a logger does in a month: cleared now and then,
        // or the target's memory grows past the fuzzer's limit.
        if (++liveInputs % 4096 == 0)
            windows->session().liveHistory().clear();
    } else {
        // A finished download: the data window decodes whatever it was given.
        DataWindow *dataWindow = windows->dataWindow();
        windows->session().current().setDump(QString::fromLatin1(bytes) + QLatin1Char('A'));
        runGuarded([dataWindow] { dataWindow->rebuild(); });
        // The export of the first rows only: each row is written alike, and a
        // full memory's export would cost more than all the rest of the input.
        (void)exportText(dataWindow->cells(), qMin(dataWindow->recording().rowCount, kExportedRows));
    }
    return 0;
}
