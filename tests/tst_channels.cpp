// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The channels in real units: names and conversions from the user's settings
// file (bad ones told and dropped), where they show (thermometers, CSV), the
// "Canales" window, and the statistics.

#include "appfixture.h"
#include "testfiles.h"
#include "dumpbuilder.h"
#include "framebuilder.h"
#include "testsupport/parts.h"
#include "core/usersettings.h"
#include "data/csvexport.h"
#include "data/statistics.h"
#include "widgets/barthermometer.h"
#include "windows/channelswindow.h"
#include "windows/statisticswindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cmath>

// Tests the channel settings kept in real units, from the user's INI file through to where they
// show. Each test calls app.setUp() itself, writes or edits the settings file, then calls
// app.restartWindows() so the program reads it afresh. It then runs
// QCoreApplication::processEvents() before checking app.errors, since the tests expect messages
// only once the windows are up. The checks cover the untouched bytes of the user's file, the
// separate state file, the CSV's added columns, the "Canales" window's line-by-line edits and
// failed saves, the thermometers, and the statistics table. cleanup() tears the shared AppFixture
// down after every test function and every data row.
class TestChannels : public QObject {
    Q_OBJECT
    AppFixture app;

private slots:
    // QtTest calls this after each test function and after each data row, so every test starts
    // from its own app.setUp().
    void cleanup() { app.tearDown(); }

    // The user's settings file is the user's: a run that connects,
    // disconnects, reconnects, picks a folder, moves a window and flips a
    // chart toggle leaves every byte of it as written; what the program
    // remembers goes to its own file.
    void userSettingsFileIsKeptAsWritten()
    {
        // The poll below must find the dialog as a QFileDialog widget with a line edit named
        // fileNameEdit; where dialogs are native there is no such widget to type into.
        SKIP_WHERE_FILE_DIALOGS_ARE_NATIVE();
        app.setUp();
        // Comments in both ';' and '#' styles, a section the program has no use for, and keys in
        // forms the program would not write itself; the byte comparison at the end fails on any
        // rewrite, reordering or re-encoding of these lines.
        const QByteArray written = "; ajustes del laboratorio, no tocar\n"
                                   "[zeta]\nclave_propia=1\n\n"
                                   "[canales]\n# el horno\n2\\nombre=horno \xe9\n2\\conversion=lm35\n"
                                   "3\\extra=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5)\n"
                                   "[puerto]\nnombre=/dev/ttyS3\n";
        // openUserSettings() is used only to learn the path; on a fresh fixture its folder may not
        // exist yet, hence mkpath before writing.
        const QString path = openUserSettings()->fileName();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(writeFile(path, written));
        // The program reads the file only when the windows start, so the file is written first and
        // the windows restarted after.
        app.restartWindows();
        QCoreApplication::processEvents();
        // channelSettings() is zero-based, so index 1 is channel 2; its lm35 shows the file was
        // read despite the oddities around it.
        QCOMPARE(app.windows->channelSettings()[1].conversion.kind, ChannelConversion::Kind::Lm35);

        // Three clicks connect, disconnect and connect again; an odd count leaves the link
        // connected, as the next line checks.
        for (int i = 0; i < 3; ++i)
            runGuarded([this] { app.windows->mainWindow()->onConnectSwitchClicked(); });
        QVERIFY(app.link->isConnected());
        // A folder picked in a real file dialog.
        QTemporaryDir picked;
        // A file in the folder gives the Open dialog something to select, and its full path is the
        // answer askFile must return.
        QVERIFY(writeFile(picked.filePath(QStringLiteral("elegido.txt")), "x"));
        // askFile blocks inside the dialog's own event loop, so a repeating 20 ms timer is what
        // gets code to run while the dialog is open; each tick looks for the active modal dialog
        // and answers it.
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                if (auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(picked.filePath(QStringLiteral("elegido.txt")));
                // Queued so that accept() runs from the dialog's event loop after this slot
                // returns, not in the middle of the timer's timeout.
                QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
            }
        });
        poll.start();
        Dialogs real;
        // The question carries the key "openDialog"; the folder of the chosen file is then
        // expected in the state file under "carpetas/openDialog".
        QCOMPARE(real.askFile(app.windows->mainWindow(),
                              {FileQuestion::Kind::Open, "openDialog", QStringLiteral("Abrir"), {}, {}, picked.path(), {}}),
                 picked.filePath(QStringLiteral("elegido.txt")));
        // Stopped before anything else opens a modal window, which the poll would otherwise
        // answer.
        poll.stop();
        // A window moved, and a chart toggle.
        ChannelsWindow *channels = app.windows->channelsWindow();
        // Showing, moving and hiding the window is expected to store its position under
        // "ventanas/" plus its object name.
        channels->show();
        channels->move(123, 45);
        channels->hide();
        // Triggered twice so the chart ends as it began, while the program still had a change to
        // remember.
        part<QAction>(app.windows->chartWindow(), "dateAxisAction")->trigger();
        part<QAction>(app.windows->chartWindow(), "dateAxisAction")->trigger();

        // The user's file must match byte for byte; all remembered values below come from the
        // program's own state file.
        QCOMPARE(readFile(path), written);
        QCOMPARE(rememberedValue(QString::fromLatin1(kLastPortKey)).toString(), app.port->settings().portName);
        QCOMPARE(rememberedValue(QStringLiteral("carpetas/openDialog")).toString(), QDir(picked.path()).absolutePath());
        QCOMPARE(rememberedValue(QStringLiteral("ventanas/") + channels->objectName()).toPoint(), channels->pos());
        // A failed state write or a misread settings file would show up here as a message.
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
    }

    // A state file that cannot be written (the configuration folder is a
    // file) is told once, with the file and the reason; the program goes on.
    void unwritableStateIsToldOnce()
    {
        // The state file is written to "<settings folder>/VIRDELO/VIRDELO-estado.conf"; with a
        // regular file as the settings folder, every write fails because part of that path is not
        // a folder.
        app.setUp();
        const QString notAFolder = app.config->filePath(QStringLiteral("archivo"));
        QVERIFY(writeFile(notAFolder, "x"));
        setSettingsFolder(notAFolder);
        // Two values remembered, two failed writes; the expected single message shows repeats of
        // the same failure are told once.
        remember(QStringLiteral("carpetas/openDialog"), QStringLiteral("/tmp"));
        remember(QStringLiteral("carpetas/saveDialog"), QStringLiteral("/tmp"));
        // Lets any deferred write and its message happen while the settings folder still points at
        // the file.
        QCoreApplication::processEvents();
        // Put back before the checks so later state writes, including those at teardown, go to a
        // real folder.
        setSettingsFolder(app.config->path());
        QCOMPARE(app.errors.size(), 1);
        // The message holds the state file's path in native separators and ends with the system's
        // reason, whose wording differs between Windows and other systems.
        QVERIFY2(app.errors.first().startsWith(QStringLiteral("No se pudo guardar lo que el programa recuerda"))
                     && app.errors.first().contains(QDir::toNativeSeparators(notAFolder + QStringLiteral("/VIRDELO/VIRDELO-estado.conf")))
#ifdef Q_OS_WIN // the system says only that the path is not there
                     && app.errors.first().endsWith(QStringLiteral("la carpeta o el archivo no existen.")),
#else
                     && app.errors.first().endsWith(QStringLiteral("una parte de la ruta no es una carpeta.")),
#endif
                 qPrintable(app.errors.first()));
    }

    // A settings file that cannot be read is told, with the file and why, once.
    void unreadableSettingsFileIsTold()
    {
        app.setUp();
        const QString path = openUserSettings()->fileName();
        // A folder made at the settings file's own path, so opening it for reading fails with the
        // reason "es una carpeta".
        QVERIFY(QDir().mkpath(path)); // a folder where the file should be
        app.restartWindows();
        QCoreApplication::processEvents();
        // Only one message is expected for this read failure.
        QCOMPARE(app.errors.size(), 1);
        QVERIFY2(app.errors.first().startsWith(QStringLiteral("No se pudo leer la configuración \"%1\": es una carpeta.")
                                                   .arg(QDir::toNativeSeparators(path))),
                 qPrintable(app.errors.first()));
    }

    // From the settings file to the CSV's added columns: the heading, the
    // value of a reading of 1035 mV, and what the user is told.
    void settingsFileToCsvColumns_data()
    {
        QTest::addColumn<QString>("ini");
        // Empty when the channel adds no column to the CSV, as for an unconverted channel or a
        // rejected setting.
        QTest::addColumn<QString>("heading"); // the added column, or empty for none
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("told"); // a part of the message, or empty for none
        // No [canales] keys: only the date column and the sixteen raw columns, and no message.
        QTest::newRow("nothing set") << "" << "" << "" << "";
        // An LM35 channel gives a tenth of the reading: 1035 mV becomes 103.5 °C, under the
        // channel's name and unit.
        QTest::newRow("LM35") << "1\\nombre=horno\n1\\conversion=lm35\n" << "horno (°C)" << "103.5" << "";
        // Linear is gain × reading + offset: 0.5 × 1035 − 10 = 507.5; without a name the heading
        // uses CANAL1.
        QTest::newRow("linear")
            << "1\\conversion=lineal\n1\\ganancia=0.5\n1\\desplazamiento=-10\n1\\unidad=kPa\n" << "CANAL1 (kPa)"
            << "507.5" << "";
        // A quoted "0,5" is read with the comma as the decimal point: 0.5 × 1035 + 0 = 517.5 bar.
        QTest::newRow("linear, decimal comma") << "1\\conversion=lineal\n1\\ganancia=\"0,5\"\n1\\unidad=bar\n"
                                               << "CANAL1 (bar)" << "517.5" << "";
        // Unquoted, the INI format reads 0,5 as a two-item list; the expected 517 = 0.5 × 1035 −
        // 0.5 shows both values still come back as numbers, and with no unit the heading is plain
        // CANAL1.
        QTest::newRow("linear, decimal comma unquoted") << "1\\conversion=lineal\n1\\ganancia=0,5\n1\\desplazamiento=-0,5\n"
                                                        << "CANAL1" << "517" << "";
        // Gains and offsets past 1e9 are refused; a refused channel adds no column and one message
        // names the channel, the key and the value as written.
        QTest::newRow("gain past a thousand million") << "1\\conversion=lineal\n1\\ganancia=1e308\n" << "" << ""
                                                      << "Canal 1, ganancia: \"1e308\" pasa de mil millones";
        QTest::newRow("offset past a thousand million")
            << "1\\conversion=lineal\n1\\ganancia=1\n1\\desplazamiento=-2e9\n" << "" << ""
            << "Canal 1, desplazamiento: \"-2e9\" pasa de mil millones";
        // Units are limited to 16 characters, so 17 are refused.
        QTest::newRow("unit of 17 characters") << "1\\conversion=lineal\n1\\ganancia=1\n1\\unidad=" + QString(17, QLatin1Char('u')) + "\n"
                                               << "" << "" << "Canal 1, unidad: tiene más de 16 caracteres";
        // A heading holding the CSV separator is wrapped in double quotes.
        QTest::newRow("name with a comma is quoted")
            << "1\\nombre=\"sonda, horno\"\n1\\conversion=lm35\n" << "\"sonda, horno (°C)\"" << "103.5" << "";
        // Names from a settings file that travelled: no spreadsheet runs them.
        QTest::newRow("name a spreadsheet would run")
            << "1\\nombre=\"=cmd|' /C calc'!A0\"\n1\\conversion=lm35\n" << "'=cmd|' /C calc'!A0 (°C)" << "103.5" << "";
        // A leading '@' is defused the same way as '='.
        QTest::newRow("name that starts with @")
            << "1\\nombre=@SUM(A1:A9)\n1\\conversion=lm35\n" << "'@SUM(A1:A9) (°C)" << "103.5" << "";
        // A gain of 0 is refused on its own, unlike a zero offset, which the "decimal comma" row
        // accepts.
        QTest::newRow("gain of 0") << "1\\conversion=lineal\n1\\ganancia=0\n" << "" << ""
                                   << "Canal 1, ganancia: no puede ser 0";
        QTest::newRow("gain that does not parse") << "1\\conversion=lineal\n1\\ganancia=dos\n" << "" << ""
                                                  << "Canal 1, ganancia: \"dos\" no es un número";
        // "nan" and "inf" parse as numbers but are refused as not finite, with a message that
        // differs from the one for text that does not parse.
        QTest::newRow("NaN offset") << "1\\conversion=lineal\n1\\ganancia=1\n1\\desplazamiento=nan\n" << "" << ""
                                    << "Canal 1, desplazamiento: \"nan\" no es un número finito";
        QTest::newRow("infinite gain") << "1\\conversion=lineal\n1\\ganancia=inf\n" << "" << ""
                                       << "Canal 1, ganancia: \"inf\" no es un número finito";
        // Names are limited to 40 characters, so 41 are refused.
        QTest::newRow("name of 41 characters") << "1\\nombre=" + QString(41, QLatin1Char('x')) + "\n1\\conversion=lm35\n"
                                               << "" << "" << "Canal 1, nombre: tiene más de 40 caracteres";
        // The message lists the conversion names the file accepts.
        QTest::newRow("unknown conversion") << "1\\conversion=pt100\n" << "" << ""
                                            << "Canal 1, conversión: \"pt100\" no es ninguna, lm35, lineal ni termopar";
    }
    void settingsFileToCsvColumns()
    {
        QFETCH(QString, ini);
        QFETCH(QString, heading);
        QFETCH(QString, value);
        QFETCH(QString, told);
        app.setUp();
        // Each row's lines are placed under a [canales] section heading.
        writeSettings(QStringLiteral("[canales]\n") + ini);
        // A fresh start reads the file.
        app.restartWindows();
        QCoreApplication::processEvents(); // the message comes once the windows are up
        if (told.isEmpty())
            QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
        else
            QVERIFY2(app.errors.size() == 1 && app.errors.first().contains(told), qPrintable(app.errors.join(QLatin1Char('\n'))));

        // Two samples, with every channel reading 1035 on both.
        app.current->setDump(dumpOf(2, [](int, int) { return 1035; }));
        app.data->rebuild();
        // Passing the channel settings is what adds the converted columns after the sixteen raw
        // ones.
        const QByteArray csv = csvText(app.data->recording(), &app.windows->channelSettings());
        const QList<QByteArray> lines = csv.split('\n');
        const QByteArray head = "fecha_hora,canal1,canal2,canal3,canal4,canal5,canal6,canal7,canal8,canal9,canal10,"
                                "canal11,canal12,canal13,canal14,canal15,canal16";
        // The test expects one more character before each '\n' than the text compared, and drops
        // it from every line before comparing.
        QCOMPARE(lines.first().chopped(1), heading.isEmpty() ? head : head + ',' + heading.toUtf8());
        const QByteArray row = lines.at(1).chopped(1);
        // Row 1 is the first sample; whatever the conversion, its raw channel 1 value stays 1035.
        QVERIFY(row.startsWith("2005-01-01T00:00:07,1035,"));
        // 17 fields means the date and sixteen channels; a converted channel adds one more.
        QCOMPARE(row.split(',').size(), 17 + (heading.isEmpty() ? 0 : 1));
        if (!value.isEmpty())
            QVERIFY2(row.endsWith(',' + value.toUtf8()), row.constData());
    }

    // The settings file is the user's: accepting "Canales" changes the lines
    // of what was changed and nothing else, whatever its encoding, line ends
    // or last line; a key that was absent goes after its section's last key.
    void channelsWindowEditsOnlyTheChangedLines_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");
        // Spaces around '=', a leading indent, a key that is not a channel key, comments and blank
        // lines: all must survive an edit of two names.
        const QByteArray handWritten = "; ajustes del horno\n# no tocar\n\n[canales]\n  1\\nombre = horno ñ\n"
                                       "1\\conversion=lineal\n1\\ganancia = 0,25\n1\\unidad=°C\n1\\decimales=2\nclave_rara=sí\n\n"
                                       "; sensores\n[puerto]\nnombre=/dev/ttyS3\n";
        QByteArray expected = handWritten;
        // Only the value changes; the " = " spacing and the indent of the hand-written line stay.
        expected.replace("= horno ñ", "= cámara 1");
        // Channel 2's name was absent, so it goes after clave_rara, the last key of [canales],
        // before the blank line that ends the section.
        expected.replace("clave_rara=sí\n", "clave_rara=sí\n2\\nombre=presión\n");
        QTest::newRow("UTF-8") << handWritten << expected;
        // CR LF line ends stay CR LF, new line included.
        QTest::newRow("CR LF") << QByteArray(handWritten).replace("\n", "\r\n") << QByteArray(expected).replace("\n", "\r\n");
        // A file without a final line end still ends without one.
        QTest::newRow("no last line end") << handWritten.chopped(1) << expected.chopped(1);
        // A Latin-1 file is written back in Latin-1.
        QTest::newRow("Latin-1") << QString::fromUtf8(handWritten).toLatin1() << QString::fromUtf8(expected).toLatin1();
        QTest::newRow("no section for the channels")
            << QByteArray("; mío\n[puerto]\nnombre=/dev/ttyS3") << QByteArray("; mío\n[puerto]\nnombre=/dev/ttyS3\n\n[canales]\n1\\nombre=cámara 1\n2\\nombre=presión");
    }
    void channelsWindowEditsOnlyTheChangedLines()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        app.setUp();
        const QString path = userSettingsPath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(writeFile(path, written));
        app.restartWindows();
        QCoreApplication::processEvents();
        auto *window = app.windows->channelsWindow();
        QString shownName;
        // editChannels() waits for the window to close, so the edits must run from a timer that
        // fires inside its event loop: it records the shown name, types two names and accepts.
        QTimer::singleShot(0, window, [window, &shownName] {
            shownName = part<QLineEdit>(window, "name1")->text();
            part<QLineEdit>(window, "name1")->setText(QStringLiteral("cámara 1"));
            part<QLineEdit>(window, "name2")->setText(QStringLiteral("presión"));
            window->accept();
        });
        app.windows->editChannels();
        QVERIFY2(app.errors.isEmpty(), qPrintable(app.errors.join(QLatin1Char('\n'))));
        // Only rows with the hand-written name can show it; "horno ñ" without the surrounding
        // spaces shows the value was trimmed and decoded in every encoding.
        if (written.contains("horno"))
            QCOMPARE(shownName, QStringLiteral("horno ñ"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
        // Read back as written.
        QCOMPARE(app.windows->channelSettings()[0].name, QStringLiteral("cámara 1"));
        // A restart rereads the edited file, proving the new key under the existing section is
        // read back.
        app.restartWindows();
        QCOMPARE(app.windows->channelSettings()[1].name, QStringLiteral("presión"));
        // The untouched "0,25" line still parses to 0.25 after the rewrite.
        if (written.contains("0,25"))
            QCOMPARE(app.windows->channelSettings()[0].conversion.gain, 0.25);
    }

    // A settings file or folder that cannot take the change: told once, with
    // the reason; the file stays as it was and the change holds for the run.
    void channelsWindowTellsASaveThatFails_data()
    {
        QTest::addColumn<QString>("what");
        // Part of the expected message; empty for the folder row, where any reason passes the
        // contains() check.
        QTest::addColumn<QString>("reason");
        QTest::newRow("the file read-only") << "file" << "el archivo es de solo lectura";
        QTest::newRow("the folder read-only") << "folder" << "es de solo lectura";
        // A folder standing at the file's path, which no save can replace.
        QTest::newRow("a folder where the file goes") << "directory" << "";
    }
    void channelsWindowTellsASaveThatFails()
    {
        QFETCH(QString, what);
        QFETCH(QString, reason);
#ifdef Q_OS_WIN
        if (QTest::currentDataTag() == QByteArray("the folder read-only"))
            QSKIP("Windows does not keep a folder's read-only mark from its files");
#endif
        app.setUp();
        const QString path = userSettingsPath();
        const QString folder = QFileInfo(path).absolutePath();
        const QByteArray written = "; mío\n[canales]\n1\\nombre=horno\n";
        QVERIFY(QDir().mkpath(folder));
        if (what == QLatin1String("directory")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QVERIFY(writeFile(path, written));
            if (what == QLatin1String("file"))
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
            else
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser));
        }
        app.restartWindows();
        QCoreApplication::processEvents();
        // With a folder at the path, reading already failed at start with its own message, so
        // earlier messages are cleared to count only the save's.
        app.errors.clear();
        auto *window = app.windows->channelsWindow();
        QTimer::singleShot(0, window, [window] {
            part<QLineEdit>(window, "name1")->setText(QStringLiteral("cámara"));
            window->accept();
        });
        app.windows->editChannels();
        // The message may come after editChannels() returns, so the count is awaited rather than
        // read at once.
        QTRY_COMPARE(app.errors.size(), 1);
        // Permissions are given back before any check can end the test early, so the temporary
        // folders can still be removed.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        const QString told = app.errors.first();
        QVERIFY2(told.startsWith(QStringLiteral("No se pudo guardar la configuración en \"%1\"").arg(QDir::toNativeSeparators(path))),
                 qPrintable(told));
        QVERIFY2(told.contains(reason) && told.endsWith(QStringLiteral("El cambio vale hasta que se cierre el programa.")),
                 qPrintable(told));
        // The accepted name stays in effect for the run even though nothing was saved.
        QCOMPARE(app.windows->channelSettings()[0].name, QStringLiteral("cámara"));
        if (what != QLatin1String("directory")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), written);
        }
        // Only the folder row leaves a folder at the path; removing it leaves nothing behind for
        // the next row.
        QDir(path).removeRecursively();
    }

    // Typed in "Canales": kept in the settings file, and a bad field told.
    void channelsWindowKeepsWhatIsAccepted()
    {
        app.setUp();
        auto *window = app.windows->channelsWindow();
        // As in the other window tests, the edits run inside editChannels()'s event loop and end
        // with accept().
        QTimer::singleShot(0, window, [window] {
            part<QLineEdit>(window, "name3")->setText(QStringLiteral("camara"));
            // The conversion combo's index 2 is written below as "lineal", so channels 3 and 4 are
            // both set to linear here.
            part<QComboBox>(window, "conversion3")->setCurrentIndex(2);
            part<QLineEdit>(window, "gain3")->setText(QStringLiteral("2"));
            part<QLineEdit>(window, "unit3")->setText(QStringLiteral("Pa"));
            part<QComboBox>(window, "conversion4")->setCurrentIndex(2);
            // Channel 4's zero gain is refused at accept, falling back to unconverted, while
            // channel 3's valid settings are kept.
            part<QLineEdit>(window, "gain4")->setText(QStringLiteral("0"));
            window->accept();
        });
        app.windows->editChannels();
        QCOMPARE(app.errors, QStringList{QStringLiteral("Canal 4, ganancia: no puede ser 0. El canal queda \"Sin convertir\".")});
        // Read back from the file, so these checks are of what was saved, not of what the window
        // holds.
        const auto settings = openUserSettings();
        QCOMPARE(settings->value(QStringLiteral("canales/3/nombre")).toString(), QStringLiteral("camara"));
        QCOMPARE(settings->value(QStringLiteral("canales/3/conversion")).toString(), QStringLiteral("lineal"));
        QCOMPARE(settings->value(QStringLiteral("canales/3/ganancia")).toString(), QStringLiteral("2"));
        // Channel 4 fell back to what it was: nothing of it is written.
        QVERIFY(!settings->contains(QStringLiteral("canales/4/conversion")));
        // The thermometers show the converted channel in its unit.
        app.port->feed(FrameBuilder().channel(3, 100).build());
        app.link->toggleConnection();
        app.port->feed(FrameBuilder().channel(3, 100).build());
        // Gain 2, offset 0: a reading of 100 shows as 200.
        QTRY_COMPARE(app.thermometers->channelThermometer(3)->value(), 200.0);
        QCOMPARE(app.thermometers->channelThermometer(3)->unit(), QStringLiteral("Pa"));
        // Channel 4, back to unconverted, keeps the °C unit of an unconverted thermometer.
        QCOMPARE(app.thermometers->channelThermometer(4)->unit(), QStringLiteral("°C"));
    }

    // Minimum, maximum (first place of each) and mean, against sums made here.
    void statisticsOfAKnownRecording()
    {
        app.setUp();
        const int samples = 50;
        // Readings stay in 0..4095; the r² term makes the sequence wrap as r grows, so minimum and
        // maximum are not simply at the first or last row.
        auto value = [](int k, int r) { return (k * 37 + r * r * 11) % 4096; };
        app.current->setDump(dumpOf(samples, value));
        app.data->rebuild();
        const Recording &recording = app.data->recording();
        // The whole recording and a slice of rows 10 to 20; both bounds are inclusive and rows
        // count from 1.
        for (const auto &[first, last] : {std::pair{1, samples}, std::pair{10, 20}}) {
            const RecordingStatistics stats = statisticsOf(recording, first, last);
            for (int k = 1; k <= kChannelCount; ++k) {
                // lo starts above any reading and hi below, and the strict comparisons keep the
                // first row of a tie, matching "first place of each".
                int lo = 1 << 30, hi = -1, loRow = 0, hiRow = 0;
                double sum = 0;
                for (int r = first; r <= last; ++r) {
                    const int v = value(k, r);
                    sum += v;
                    if (v < lo) {
                        lo = v;
                        loRow = r;
                    }
                    if (v > hi) {
                        hi = v;
                        hiRow = r;
                    }
                }
                // The statistics are indexed from 0, channel k at k − 1.
                const ChannelStatistics &s = stats[size_t(k - 1)];
                QCOMPARE(s.samples, last - first + 1);
                QCOMPARE(s.minimum, lo);
                QCOMPARE(s.maximum, hi);
                QCOMPARE(s.minimumRow, loRow);
                QCOMPARE(s.maximumRow, hiRow);
                // A tolerance instead of equality, as the mean may be summed in a different order.
                QVERIFY(std::abs(s.mean - sum / (last - first + 1)) < 1e-9);
            }
        }
        // The table: a converted channel adds its unit's columns, a negative
        // gain swapping minimum and maximum; copied as tab-separated text.
        ChannelSettings channels = defaultChannelSettings();
        // Channel 2 converted with gain −2, offset 0 and unit "u"; with a negative gain the raw
        // maximum becomes the converted minimum.
        channels[1].conversion = {ChannelConversion::Kind::Linear, -2, 0, QStringLiteral("u")};
        const RecordingStatistics stats = statisticsOf(recording, 1, samples);
        const QList<QStringList> table = statisticsTable(stats, recording, channels);
        // One heading row, then one row per channel.
        QCOMPARE(table.size(), 1 + kChannelCount);
        const QStringList &ch2 = table.at(2);
        QCOMPARE(ch2.at(0), QStringLiteral("CANAL2"));
        // With the decimal comma the interface shows.
        const auto shown = [](double v) { return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); };
        // Columns 7 and 8 are the converted minimum and maximum: a raw maximum of 4000 would show
        // "-8000,00" as the converted minimum.
        QCOMPARE(ch2.at(7), shown(-2.0 * stats[1].maximum));
        QCOMPARE(ch2.at(8), shown(-2.0 * stats[1].minimum));
        QVERIFY2(ch2.at(6).contains(QLatin1Char(',')), qPrintable(ch2.at(6))); // the mean
        QCOMPARE(ch2.last(), QStringLiteral("u"));
        // An unconverted channel has 7 columns: name, samples, minimum, its date and time,
        // maximum, its date and time, and mean.
        QCOMPARE(table.at(1).size(), 7); // not converted
        QCOMPARE(ch2.at(3).isEmpty(), false); // the minimum's date and time
        app.windows->statisticsWindow()->showTable(table, QString());
        // copyTable() is expected to put exactly tabSeparated(table) on the clipboard, heading row
        // included.
        app.windows->statisticsWindow()->copyTable();
        QCOMPARE(QGuiApplication::clipboard()->text(), tabSeparated(table));
        QVERIFY(tabSeparated(table).startsWith(QStringLiteral("Canal\tMuestras\tMínimo\t")));
    }
};

// QTEST_MAIN supplies main(), creating the application object the windows need before running the
// slots.
QTEST_MAIN(TestChannels)
#include "tst_channels.moc"
