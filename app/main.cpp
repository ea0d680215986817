#include "errorbox.h"
#include "core/formats.h"
#include "link/loggerlink.h"
#include "link/qtserialport.h"
#include "widgets/placement.h"
#include "windows/mainwindow.h"
#include "windows/windowset.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VIRDELO"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("QUIRANTE temperature datalogger"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Serial device to preselect."),
                                        QStringLiteral("PATH"));
    parser.addOption(portOption);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A saved download or exported file to open in the data window."));
    parser.process(app);

    loadRegionalSeparators();
    installErrorBox();
    LoggerLink link(new QtSerialPort);
    if (parser.isSet(portOption)) {
        PortSettings s = link.portSettings();
        s.portName = parser.value(portOption);
        link.setPortSettings(s);
    }
    WindowSet windows(link);
    centreOnDesktop(windows.mainWindow());
    windows.mainWindow()->show();
    if (!parser.positionalArguments().isEmpty()) {
        const QString file = parser.positionalArguments().constFirst();
        QMetaObject::invokeMethod(&windows, [&windows, file] { windows.openFile(file); }, Qt::QueuedConnection);
    }
    return app.exec();
}
