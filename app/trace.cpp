// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trace.h"

#include "link/loggerlink.h"
#include "link/systemport.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QStringList>

#include <cstdio>

void traceToStandardError()
{
#ifdef Q_OS_WIN
    // A windowed program has no console, and Qt then sends its messages to
    // the debugger, where no user sees them: the trace goes where it goes on
    // Linux (the console it was started from, or where it is redirected), in
    // UTF-8 as there.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        const QString text = qFormatLogMessage(type, context, message);
        if (!text.isNull()) {
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
            std::fflush(stderr);
        }
    });
#endif
}

void traceLink(const LoggerLink &link, const SystemPort &port)
{
    QObject::connect(&link, &LoggerLink::connectionChanged, &link, [&port](bool connected) {
        qCInfo(lcVirdelo, "%s", connected ? "conectado" : "desconectado");
        if (connected)
            qCInfo(lcVirdelo, "recepción: %s", qPrintable(port.receivePath()));
    });
    QObject::connect(&link, &LoggerLink::frameDecoded, &link, [](const LiveFrame &frame) {
        if (frame.complete())
            qCInfo(lcVirdelo, "trama en vivo: %s %s", qPrintable(frame.dateText()), qPrintable(frame.timeText()));
        else
            qCInfo(lcVirdelo, "trama en vivo incompleta");
    });
    QObject::connect(&link, &LoggerLink::frameDropped, &link, [dropped = qint64(0)](int characters) mutable {
        qCInfo(lcVirdelo, "trama en vivo dañada (%d caracteres), %lld en total", characters, ++dropped);
    });
    QObject::connect(&link, &LoggerLink::resumeSent, &link,
                     [] { qCInfo(lcVirdelo, "\"x\" enviada: el registrador seguía en su descarga"); });
    // Before the step reaches the disk: a file cut by a kill holds every
    // traced step, or all but the last.
    QObject::connect(&link, &LoggerLink::downloadReceived, &link, [](const QByteArray &bytes) {
        qCInfo(lcVirdelo, "descarga: %lld bytes", qint64(bytes.size()));
    });
    QObject::connect(&link, &LoggerLink::failed, &link,
                     [](const Problem &problem) { qCInfo(lcVirdelo, "%s", qPrintable(problem.message)); });
}

namespace {
class DialogTracer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (auto *dialog = qobject_cast<QDialog *>(watched)) {
                QStringList buttons;
                for (const QPushButton *b : dialog->findChildren<QPushButton *>())
                    if (b->isVisible() || b->isVisibleTo(dialog))
                        buttons << b->text();
                qCInfo(lcVirdelo, "diálogo %s: %s", qPrintable(dialog->objectName()), qPrintable(buttons.join(QStringLiteral(" | "))));
            }
        }
        return false;
    }
};
} // namespace

void traceDialogs()
{
    if (lcVirdelo().isInfoEnabled())
        qApp->installEventFilter(new DialogTracer(qApp));
}
