// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what each one asks for, and that the program answers
// --help, --version and a mistake on its own, without a window system.

#include "app/commandline.h"
#include "link/serialport.h"
#include "simprocess.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Registers CommandLine::Action with Qt's meta-type system, which QTest::addColumn and QFETCH need
// for any column type that Qt does not already know.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Each row lists the arguments that follow the program name, then what parseCommandLine should
    // give back: the action, port, connect flag, file and error text. Rows whose action is not Run
    // are checked only for their error and action, because parse returns before it reads the other
    // columns.
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("connect");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        using A = CommandLine::Action;
        // A null QString, used for every column a row expects to stay unset. QTEST compares
        // strings by value, so a null string and an empty one count as the same.
        const QString none;
        QTest::newRow("nothing") << QStringList{} << A::Run << none << false << none << none;
        QTest::newRow("port") << QStringList{"--port", "/dev/ttyUSB0"} << A::Run << "/dev/ttyUSB0" << false << none << none;
        // The "=" spelling must give the same port as the separate argument on the row before.
        QTest::newRow("port=") << QStringList{"--port=/dev/ttyS1"} << A::Run << "/dev/ttyS1" << false << none << none;
        QTest::newRow("connect") << QStringList{"--connect", "--port", "/dev/pts/3"} << A::Run << "/dev/pts/3" << true
                                 << none << none;
        // No column holds the download flag. parse expects it to be true exactly when the
        // arguments contain --download.
        QTest::newRow("connect and download") << QStringList{"--connect", "--download", "--port", "/dev/pts/3"} << A::Run
                                              << "/dev/pts/3" << true << none << none;
        QTest::newRow("file") << QStringList{"descarga.txt"} << A::Run << none << false << "descarga.txt" << none;
        // Qt's own platform, style and layout options must pass through without being reported as
        // unknown. Nothing is set from them.
        QTest::newRow("qt's own options pass") << QStringList{"-platform", "offscreen", "-style", "Fusion", "-reverse"}
                                               << A::Run << none << false << none << none;
        QTest::newRow("help") << QStringList{"--help"} << A::Help << none << false << none << none;
        // Asking for help does not stop the parse before later arguments are checked. The broken
        // --port after -h still turns the action into Error.
        QTest::newRow("a mistake after -h is still one")
            << QStringList{"-h", "--port"} << A::Error << none << false << none << "falta el valor de --port";
        QTest::newRow("version") << QStringList{"--version"} << A::Version << none << false << none << none;
        QTest::newRow("unknown long") << QStringList{"--bogus"} << A::Error << none << false << none
                                      << "opción desconocida: --bogus";
        QTest::newRow("unknown short") << QStringList{"-x"} << A::Error << none << false << none
                                       << "opción desconocida: -x";
        QTest::newRow("port without value") << QStringList{"--port"} << A::Error << none << false << none
                                            << "falta el valor de --port";
        QTest::newRow("empty port") << QStringList{"--port="} << A::Error << none << false << none
                                    << "falta el valor de --port";
        // The true in the connect column is never compared, because the action is Error and parse
        // returns before it reaches that column.
        QTest::newRow("connect without port") << QStringList{"--connect"} << A::Error << none << true << none
                                              << "--connect necesita --port";
        QTest::newRow("download without connect") << QStringList{"--download", "--port", "/dev/pts/3"} << A::Error << none
                                                  << false << none << "--download necesita --connect";
        QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << A::Error << none << false << none
                                   << "sobra el argumento b.txt: se abre un solo archivo";
        // --headless with a port counts as a request to connect, even though --connect is not
        // given.
        QTest::newRow("headless connects") << QStringList{"--headless", "--port", "/dev/ttyUSB0"} << A::Run
                                           << "/dev/ttyUSB0" << true << none << none;
        QTest::newRow("headless without port") << QStringList{"--headless"} << A::Error << none << false << none
                                               << "--headless necesita --port";
        // A file argument is rejected under --headless, and the error text says why.
        QTest::newRow("headless with a file") << QStringList{"--headless", "--port", "/dev/ttyUSB0", "a.txt"} << A::Error
                                              << none << false << none
                                              << "sobra el argumento a.txt: sin ventanas no se abre ningún archivo";
    }
    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(CommandLine::Action, action);
        // parseCommandLine takes the whole argument list with the program's name first, so the
        // name is put back in front of each row's arguments.
        args.prepend(QStringLiteral("virdelo"));
        const CommandLine line = parseCommandLine(args);
        // The error is compared before the action, so a failing row shows the parser's message
        // rather than only a mismatched enum.
        QTEST(line.error, "error");
        QCOMPARE(line.action, action);
        if (action != CommandLine::Action::Run)
            return;
        QTEST(line.port, "port");
        QTEST(line.connect, "connect");
        QTEST(line.file, "file");
        // The flag is compared against the argument list itself. The name added at the front can
        // never equal "--download", so it does not affect the check.
        QCOMPARE(line.download, args.contains(QStringLiteral("--download")));
    }

    // The built program, with no display and a platform that would abort if
    // a window were opened: each answer comes before any window system.
    void programAnswersWithoutWindows_data()
    {
        // In the rows below, out must be a prefix of standard output and err a substring of
        // standard error. An empty QString passes both checks for any output. Exit code 0 means an
        // answer, 2 a mistake on the command line, and 1 a failure after parsing.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // The expected output ends in a newline, so the prefix check covers the whole version
        // line.
        QTest::newRow("--version") << QStringList{"--version"} << 0 << QStringLiteral("virdelo 1.0.0\n") << QString();
        // Only the usage line at the start of the help text is checked here. The test method adds
        // one more check for help.
        QTest::newRow("--help") << QStringList{"--help"} << 0 << QStringLiteral("Uso: virdelo [OPCIONES] [ARCHIVO]")
                                << QString();
        QTest::newRow("--bogus") << QStringList{"--bogus"} << 2 << QString()
                                 << QStringLiteral("virdelo: opción desconocida: --bogus\nPruebe «virdelo --help».\n");
        QTest::newRow("--port alone") << QStringList{"--port"} << 2 << QString()
                                      << QStringLiteral("virdelo: falta el valor de --port\n");
        QTest::newRow("--headless alone") << QStringList{"--headless"} << 2 << QString()
                                          << QStringLiteral("virdelo: --headless necesita --port\n");
        // Past the command line, with no display: the recorder needs none.
        QTest::newRow("--headless on no port")
            << QStringList{"--headless", "--port", "/dev/virdelo-no-existe"} << 1 << QString()
            << QStringLiteral("virdelo: no se pudo conectar con el registrador en /dev/virdelo-no-existe\n");
    }
    void programAnswersWithoutWindows()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // VIRDELO names the built program to run. When it is unset, the test is skipped instead of
        // failed, so the parser rows above still run on their own.
        const QString program = qEnvironmentVariable("VIRDELO");
        if (program.isEmpty())
            QSKIP("VIRDELO names no program");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both display variables are removed and xcb is forced. The xcb platform then has no
        // display to connect to, so a program that loaded it before answering would not exit
        // normally.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        // Waits at most ten seconds. waitForFinished returns false on timeout, which fails the row
        // instead of hanging.
        QVERIFY(p.waitForFinished(10000));
        // An abort while starting the platform shows up here as a crash exit, before the exit code
        // is compared.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
        // Both streams are read only after the process has finished, so each holds the program's
        // whole output.
        const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        // Of the help text, beyond its first line, only the word "dialout" is required.
        if (args.constFirst() == QLatin1String("--help"))
            QVERIFY(stdOut.contains(QLatin1String("dialout")));
    }

    // --connect opens the port at start with no dialog in the way: the
    // trace shows the link connected and a live frame decoded.
    void connectAtStartShowsALiveFrame()
    {
        const QString program = qEnvironmentVariable("VIRDELO");
        if (program.isEmpty())
            QSKIP("VIRDELO names no program");
        SimProcess sim;
        // An empty port name means the simulator did not start, and the test stops at the next
        // check.
        const QString port = sim.start({QStringLiteral("--interval"), QStringLiteral("200")});
        QVERIFY(!port.isEmpty());
        QTemporaryDir home;
        // The environment comes from tracedOffscreen with a new temporary directory, so a port
        // saved by another run cannot change what this run offers.
        const QProcessEnvironment env = tracedOffscreen(home.path());
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(program, {QStringLiteral("--port"), port, QStringLiteral("--connect")});
        QVERIFY(app.waitForStarted(5000));
        QString trace;
        // readAllStandardError drains what has arrived so far. Each retry therefore appends to
        // trace and then looks for the live-frame line, for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT((trace += QString::fromLocal8Bit(app.readAllStandardError()),
                                  trace.contains(QLatin1String("virdelo: trama en vivo: "))),
                                 10000);
        // The port line and the connected line must be the first two lines on standard error, in
        // that order, before any frame is reported.
        QVERIFY2(trace.startsWith(QStringLiteral("virdelo: puerto: %1\nvirdelo: conectado\n").arg(port)), qPrintable(trace));
        // The program does not stop on its own. It is killed and waited for before the simulator
        // is stopped.
        app.kill();
        app.waitForFinished(5000);
        sim.stop();
    }

    // The port last connected to is offered at the next start, from the
    // program's own state file; --port still wins; with no file, the default.
    void lastPortIsRemembered()
    {
        const QString program = qEnvironmentVariable("VIRDELO");
        if (program.isEmpty())
            QSKIP("VIRDELO names no program");
        SimProcess sim;
        const QString port = sim.start({QStringLiteral("--interval"), QStringLiteral("200")});
        QVERIFY(!port.isEmpty());
        QTemporaryDir config;
        // The same temporary directory is used for all four runs below, so each run sees the state
        // file left by the one before it.
        const QProcessEnvironment env = tracedOffscreen(config.path());
        // The first line of the trace: the port offered at start.
        auto offered = [&](const QStringList &args, const QString &until) {
            QProcess app;
            app.setProcessEnvironment(env);
            app.start(program, args);
            QString trace;
            const bool seen = QTest::qWaitFor(
                [&] { return (trace += QString::fromLocal8Bit(app.readAllStandardError())).contains(until); }, 10000);
            app.terminate();
            app.waitForFinished(5000);
            return seen ? trace.section(QLatin1Char('\n'), 0, 0) : QStringLiteral("nothing: ") + trace;
        };
        // First run: the directory is still empty and holds no state file, so the default port
        // name is offered.
        QCOMPARE(offered({}, QStringLiteral("puerto: ")), QStringLiteral("virdelo: puerto: ") + PortSettings::defaultPortName());
        // Second run connects to the simulator. It waits for "conectado" so the connection is made
        // before the program is terminated.
        QCOMPARE(offered({QStringLiteral("--port"), port, QStringLiteral("--connect")}, QStringLiteral("conectado")),
                 QStringLiteral("virdelo: puerto: ") + port);
        // In the program's own state file: the user's settings file is not made.
        QVERIFY(!QFileInfo::exists(config.filePath(QStringLiteral("VIRDELO/VIRDELO.conf"))));
        // The state file is read back as INI text. It must have a [puerto] section and the
        // connected port as nombre.
        QFile file(config.filePath(QStringLiteral("VIRDELO/VIRDELO-estado.conf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString ini = QString::fromUtf8(file.readAll());
        QVERIFY2(ini.contains(QStringLiteral("[puerto]")) && ini.contains(QStringLiteral("nombre=") + port), qPrintable(ini));
        // A run with no arguments now offers the port saved by the connected run.
        QCOMPARE(offered({}, QStringLiteral("puerto: ")), QStringLiteral("virdelo: puerto: ") + port);
        // A --port argument wins over the saved port. The run waits only for the port line,
        // because nothing connects to that name.
        QCOMPARE(offered({QStringLiteral("--port"), QStringLiteral("/dev/ttyUSB7")}, QStringLiteral("puerto: ")),
                 QStringLiteral("virdelo: puerto: /dev/ttyUSB7"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The parser and the child processes
// need no GUI application here.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
