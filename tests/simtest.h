// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real serial path for a test: the simulated logger on a
// pseudo-terminal, QSerialPort, the logger session and the windows offscreen.

#include "scripteddialogs.h"
#include "testsupport/parts.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/formats.h"
#include "data/export.h"
#include "data/savedfile.h"
#include "link/loggerlink.h"
#include "link/systemport.h"
#include "session/session.h"
#include "sim/loggermodel.h"
#include "simprocess.h"
#include "testsupport/processlimits.h"
#include "widgets/colourbutton.h"
#include "widgets/dialmeter.h"
#include "widgets/radiogroup.h"
#include "widgets/rockerswitch.h"
#include "widgets/valueindicator.h"
#include "widgets/channelplot.h"
#include "windows/chartwindow.h"
#include "windows/clockwindow.h"
#include "windows/datawindow.h"
#include "windows/mainwindow.h"
#include "windows/portsetupdialog.h"
#include "windows/ratewindow.h"
#include "windows/stringgrid.h"
#include "windows/windowset.h"

#include <functional>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <QTimer>
#include <QRegularExpression>

#include <csignal>

// The real port, with every write remembered.
class RecordingPort : public SystemPort {
public:
    // Every byte the session sent through this port, in order, appended after each write to the
    // device; nothing here clears it.
    QByteArray written;

protected:
    void writeDevice(const QByteArray &bytes) override
    {
        SystemPort::writeDevice(bytes);
        written += bytes;
    }
};

// An empty array when the file cannot be opened, so a missing file and an empty one read the same.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// setUpSim builds the port, session, windows and simulator for each case and tearDownSim takes
// them down again; the members below are valid only between the two.
class SimTest : public QObject {
protected:
    SimProcess sim;
    QString device;
    QStringList errors;
    RecordingPort *port = nullptr;
    std::unique_ptr<LoggerSession> session;
    LoggerLink *link = nullptr; // the session's
    std::unique_ptr<WindowSet> windows;
    MainWindow *main = nullptr;
    std::unique_ptr<QTemporaryDir> archive; // downloads kept during this case

    bool connectedShown() const
    {
        // Connected only when all four agree: the switch on, its caption changed, and both
        // indicators lit.
        return part<RockerSwitch>(main, "connectSwitch")->isOn() && part<RockerSwitch>(main, "connectSwitch")->caption() == QLatin1String("DESCONECTAR")
               && part<ColourButton>(main, "channelsOnlineIndicator")->isOn() && part<ColourButton>(main, "loggerClockIndicator")->isOn();
    }
    bool disconnectedShown() const
    {
        // Each condition is the opposite of connectedShown's, so a half-updated window satisfies
        // neither.
        return !part<RockerSwitch>(main, "connectSwitch")->isOn() && part<RockerSwitch>(main, "connectSwitch")->caption() == QLatin1String("CONECTAR")
               && !part<ColourButton>(main, "channelsOnlineIndicator")->isOn() && !part<ColourButton>(main, "loggerClockIndicator")->isOn();
    }

    // (Re)starts the simulator with these options added and preselects its port.
    // Without `paced`, as fast as the pseudo-terminal goes.
    void startSimulator(const QStringList &extra, bool paced = false)
    {
        // Stops any earlier simulator first; stop does nothing when none runs.
        sim.stop();
        // Unpaced with no extras, the arguments are --fast --interval 150 --samples 120.
        const QStringList pace = paced ? QStringList() : QStringList{QStringLiteral("--fast")};
        device = sim.start(pace + QStringList{QStringLiteral("--interval"), QStringLiteral("150"),
                                              QStringLiteral("--samples"), QStringLiteral("120")}
                           + extra);
        // On failure this returns from this helper only, so the port setting below is skipped but
        // the caller goes on.
        QVERIFY2(!device.isEmpty(), "the simulator did not start");
        // Read, change, write back: only the port name changes and the link's other settings are
        // kept.
        PortSettings s = link->portSettings();
        s.portName = device;
        link->setPortSettings(s);
    }

    // Whole frames decoded so far.
    static int framesShown(const QSignalSpy &frames)
    {
        int n = 0;
        // Each emission's first argument is a LiveFrame; with three emissions, one of them
        // incomplete, the result is 2.
        for (const auto &args : frames)
            n += args.at(0).value<LiveFrame>().complete() ? 1 : 0;
        return n;
    }

    void connectAndWaitForFrame()
    {
        QTest::mouseClick(part<RockerSwitch>(main, "connectSwitch"), Qt::LeftButton);
        // Checked right after the click, so the switch and indicators must change synchronously.
        QVERIFY(connectedShown());
        // The logger's time is filled in once the first frame arrives; up to 10 s is allowed.
        QTRY_VERIFY_WITH_TIMEOUT(!part<QLineEdit>(main, "loggerTimeBox")->text().isEmpty(), 10000);
    }

    // Runs `then` once, when the data window shows: a download opens it from
    // the event loop, so the test looks every 20 ms.
    void whenDataWindowShows(QTimer &poll, std::function<void()> then)
    {
        poll.setInterval(20);
        // `poll` is captured by reference and must outlive the connection; each call adds one more
        // connection to the same timer.
        connect(&poll, &QTimer::timeout, this, [this, &poll, then = std::move(then)] {
            if (!windows->dataWindow()->isVisible())
                return;
            // Stopped before `then` so it cannot run twice if `then` runs the event loop.
            poll.stop();
            then();
        });
        poll.start();
    }

    void setUpSim()
    {
        applyApplicationFormats();
        errors.clear();
        setErrorSink([this](const Problem &p) { errors << p.message; });
        port = new RecordingPort;
        session = std::make_unique<LoggerSession>(port);
        // Taken from the session here; it points into the session, so it is cleared when the
        // session goes.
        link = &session->link();
        windows = std::make_unique<WindowSet>(*session);
        archive = std::make_unique<QTemporaryDir>();
        windows->setArchiveFolder(archive->filePath(QStringLiteral("descargas")));
        main = windows->mainWindow();
        // Last, because it writes the simulator's device into the link set up above.
        startSimulator({});
    }
    void tearDownSim()
    {
        // The windows are built on the session, so they go first.
        windows.reset();
        session.reset();
        link = nullptr;
        sim.stop();
        // Removed last so errors raised while shutting down still reach `errors`.
        setErrorSink(nullptr);
    }
};
