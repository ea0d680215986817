// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include <QCommandLineParser>

namespace {

// Options QGuiApplication and QApplication take from argv themselves.
const char *const kQtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                       "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                       "display", "geometry", "style", "stylesheet", "name", "title"};
// Both lists are registered only so that Qt's own window-system options are not counted as
// unknown; their values are never read here. The options in this list take no value, while those
// above take one.
const char *const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Gives the option the dash count it is written with: "h" becomes "-h" and "platfrm" becomes
// "--platfrm", even when the user typed "-platfrm".
QString displayName(const QString &option)
{
    return (option.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + option;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Lets "-platform xcb", as Qt writes it, be read as the long option platform rather than as a
    // cluster of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // An empty description; the value name PATH is the only text attached.
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("PATH"));
    const QCommandLineOption connect(QStringLiteral("connect"));
    const QCommandLineOption download(QStringLiteral("download"));
    const QCommandLineOption headless(QStringLiteral("headless"));
    parser.addOptions({help, version, port, connect, download, headless});
    for (const char *name : kQtValueOptions) {
        QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("VALUE"));
        parser.addOption(o);
    }
    for (const char *name : kQtFlagOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    CommandLine line;
    // Marks the result as an error and returns a copy, so each check can end parsing with a single
    // return.
    auto fail = [&line](const QString &why) {
        line.action = CommandLine::Action::Error;
        line.error = why;
        return line;
    };
    // parse() does not act on help or version itself; it fails only on unknown options or missing
    // values.
    if (!parser.parse(arguments)) {
        // Only the first unknown option is reported, even when several are given.
        if (!parser.unknownOptionNames().isEmpty())
            return fail(QStringLiteral("opción desconocida: %1").arg(displayName(parser.unknownOptionNames().constFirst())));
        // The only other failure is an option given without its value; Qt
        // names it between quotes.
        const QStringList quoted = parser.errorText().split(QLatin1Char('\''));
        // A text with one quoted name splits into three pieces, and the name is the second. With
        // fewer pieces, Qt's text is passed on unchanged.
        if (quoted.size() >= 3)
            return fail(QStringLiteral("falta el valor de %1").arg(quoted.at(1)));
        return fail(parser.errorText());
    }
    // Help is answered before any other check, so "--help --headless" without --port still prints
    // the help.
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    // value() is empty when --port is absent, so line.port stays empty.
    line.port = parser.value(port);
    // Catches an option that is present with an empty value, such as "--port=".
    if (parser.isSet(port) && line.port.isEmpty())
        return fail(QStringLiteral("falta el valor de --port"));
    line.headless = parser.isSet(headless);
    if (line.headless && line.port.isEmpty())
        return fail(QStringLiteral("--headless necesita --port"));
    // Without windows the program is there to record: it connects.
    line.connect = parser.isSet(connect) || line.headless;
    // Headless without a port has already failed above, so this catches a plain --connect given
    // without --port.
    if (line.connect && line.port.isEmpty())
        return fail(QStringLiteral("--connect necesita --port"));
    line.download = parser.isSet(download);
    // Headless implies connect, so "--headless --port X --download" passes.
    if (line.download && !line.connect)
        return fail(QStringLiteral("--download necesita --connect"));
    const QStringList files = parser.positionalArguments();
    // Checked before the file count, so a headless line with two files reports the headless rule.
    if (line.headless && !files.isEmpty())
        return fail(QStringLiteral("sobra el argumento %1: sin ventanas no se abre ningún archivo").arg(files.at(0)));
    // The second file is named, since the first alone would be accepted.
    if (files.size() > 1)
        return fail(QStringLiteral("sobra el argumento %1: se abre un solo archivo").arg(files.at(1)));
    if (!files.isEmpty())
        line.file = files.constFirst();
    // The action is still Run, its default value.
    return line;
}

QString commandLineHelp(const QString &program)
{
#ifdef Q_OS_WIN
    const QString portExample = QStringLiteral("COM1");
    const QString access = QStringLiteral(
        "Los puertos serie se llaman COM1, COM2...; el Administrador de dispositivos dice cuál\n"
        "es el del cable (Puertos COM y LPT).\n");
#else
    const QString portExample = QStringLiteral("/dev/ttyUSB0");
    const QString access = QStringLiteral(
        "En Linux su usuario necesita permiso sobre el puerto: agréguelo al grupo \"dialout\"\n"
        "(sudo usermod -aG dialout $USER) y vuelva a iniciar la sesión.\n");
#endif
    return QStringLiteral(
               "Uso: %1 [OPCIONES] [ARCHIVO]\n"
               "Programa de PC del registrador de temperatura QUIRANTE (16 canales de termocupla).\n"
               "\n"
               "  ARCHIVO            una descarga guardada o un archivo exportado, que se abre en la\n"
               "                     ventana de datos\n"
               "  --port RUTA        puerto serie que se propone al configurar (p. ej. %2)\n"
               "  --connect          conecta con el logger en --port al arrancar, sin el diálogo de\n"
               "                     configuración del puerto\n"
               "  --download         tras conectar, descarga la memoria del logger (necesita --connect)\n"
               "  --headless         sin ventanas ni pantalla: registra el logger de --port (lecturas\n"
               "                     en vivo, alarmas y, con --download, una descarga) hasta recibir\n"
               "                     SIGTERM o Ctrl+C; lo que ocurre va a la salida de errores\n"
               "  -h, --help         muestra esta ayuda y termina\n"
               "  -v, --version      muestra la versión y termina\n"
               "\n"
               "%3")
        .arg(program, portExample, access);
}

QString versionText()
{
    return QStringLiteral("virdelo " VIRDELO_VERSION "\n");
}
