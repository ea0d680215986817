#include "trace.h"

#include "link/loggerlink.h"

Q_LOGGING_CATEGORY(lcVirdelo, "virdelo", QtWarningMsg)

void traceLink(const LoggerLink &link)
{
    QObject::connect(&link, &LoggerLink::connectionChanged, &link, [](bool connected) {
        qCInfo(lcVirdelo, "%s", connected ? "conectado" : "desconectado");
    });
    QObject::connect(&link, &LoggerLink::frameDecoded, &link, [](const LiveFrame &frame) {
        if (frame.complete())
            qCInfo(lcVirdelo, "trama en vivo: %s %s", qPrintable(frame.dateText()), qPrintable(frame.timeText()));
        else
            qCInfo(lcVirdelo, "trama en vivo incompleta");
    });
    // Before the step reaches the disk: a file cut by a kill holds every
    // traced step, or all but the last.
    QObject::connect(&link, &LoggerLink::downloadReceived, &link, [](const QByteArray &bytes) {
        qCInfo(lcVirdelo, "descarga: %lld bytes", qint64(bytes.size()));
    });
    QObject::connect(&link, &LoggerLink::failed, &link,
                     [](const QString &message) { qCInfo(lcVirdelo, "%s", qPrintable(message)); });
}
