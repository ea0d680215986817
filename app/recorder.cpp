// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recorder.h"

#include "session/alarmnotifier.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

#include <cstdio>
#include <utility>

namespace {
// What the recorder tells: its start and end, the port, each download kept
// (info), alarms (warning) and what went wrong (critical). The link's own
// trace, a line a frame, stays under "virdelo", off unless asked for.
Q_LOGGING_CATEGORY(lcRecorder, "virdelo.registrador", QtInfoMsg)
} // namespace

Recorder::Recorder(LoggerSession &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    m_session.recordLiveRegardless();
    connect(&m_session, &LoggerSession::problem, this,
            [](const Problem &problem) { qCCritical(lcRecorder, "%s", qPrintable(problem.message)); });
    connect(&m_session, &LoggerSession::downloadEnded, this, [this](DownloadOutcome outcome) {
        const QString message = outcome.message();
        if (message.isEmpty())
            qCInfo(lcRecorder, "descarga guardada en \"%s\"", qPrintable(QDir::toNativeSeparators(outcome.keptAt)));
        else
            qCWarning(lcRecorder, "%s", qPrintable(message));
        // No one is there to choose where a download the archive refused goes.
        if (outcome.needsChoice())
            m_session.leaveUnchosen(outcome);
    });
    connect(&m_session, &LoggerSession::alarmChanged, this, [this](const AlarmChange &change) {
        qCWarning(lcRecorder, "%s. %s", qPrintable(AlarmNotifier::summaryOf(change, m_session.channelSettings())),
                  qPrintable(AlarmNotifier::bodyOf(change, m_session.channelSettings())));
    });
    connect(&m_session, &LoggerSession::connectionChanged, this, [this](bool connected) {
        qCInfo(lcRecorder, "%s %s", connected ? "conectado a" : "desconectado de",
                  qPrintable(m_session.loggerName()));
        if (connected || m_stopping)
            return;
        // The device went (a cable, an adapter): what came is kept; the
        // service manager starts the recorder again.
        m_lineLost = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    });
}

bool Recorder::record(bool download)
{
    m_session.recoverDownloads();
    m_session.toggleConnection();
    if (!m_session.isConnected()) {
        qCCritical(lcRecorder, "no se pudo conectar con el registrador en %s",
                   qPrintable(QDir::toNativeSeparators(m_session.loggerName())));
        return false;
    }
    qCInfo(lcRecorder, "registrando en \"%s\"", qPrintable(QDir::toNativeSeparators(m_session.archiveFolder())));
    if (download)
        m_session.requestDownload(false);
    return true;
}

void Recorder::finish()
{
    if (std::exchange(m_stopping, true))
        return;
    qCInfo(lcRecorder, "terminando");
    m_session.close();
    // After what closing the port told and kept (queued before this).
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

int Recorder::exitStatus() const
{
    return m_lineLost || m_session.lostData() ? 1 : 0;
}

void logForTheJournal()
{
    // systemd names the stream it gave standard error; the journal then
    // takes "<N>" at a line's start as its priority.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        static const bool toJournal = qEnvironmentVariableIsSet("JOURNAL_STREAM");
        int priority = 6; // info
        switch (type) {
        case QtDebugMsg:
            priority = 7;
            break;
        case QtInfoMsg:
            priority = 6;
            break;
        case QtWarningMsg:
            priority = 4;
            break;
        case QtCriticalMsg:
            priority = 3;
            break;
        case QtFatalMsg:
            priority = 2;
            break;
        }
        const QByteArray text = message.toUtf8();
        if (toJournal)
            std::fprintf(stderr, "<%d>%s\n", priority, text.constData());
        else
            std::fprintf(stderr, "virdelo: %s\n", text.constData());
        std::fflush(stderr);
    });
}
