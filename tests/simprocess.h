// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starts the simulated logger for a test and tells its device path.

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

// The program offscreen with its trace on, its settings and data under
// `home`: nothing of the user's reaches it, nothing of it the user's.
inline QProcessEnvironment tracedOffscreen(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("virdelo.info=true"));
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        env.insert(QLatin1String(name), home);
    return env;
}

class SimProcess {
public:
    ~SimProcess() { stop(); }

    // Starts quirante-sim with the given options; empty path on failure.
    QString start(const QStringList &args)
    {
        QString program = qEnvironmentVariable("QUIRANTE_SIM");
        if (program.isEmpty())
            program = QCoreApplication::applicationDirPath() + QStringLiteral("/../sim/quirante-sim");
        m_process.setProgram(program);
        m_process.setArguments(args);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(5000))
            return QString();
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }

    // The next line the simulator writes (a new device after a replug);
    // empty when none comes in time.
    QString nextLine(int timeoutMs)
    {
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(timeoutMs))
            return QString();
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }

    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000))
                kill();
        }
    }

private:
    QProcess m_process;
};
