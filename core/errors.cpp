#include "core/errors.h"

#include <QtGlobal>

AppError::AppError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

int digitValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(c));
}

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

// Until the application installs its error box, errors go to the log.
static void logError(const QString &message)
{
    qWarning("%s", qPrintable(errorBoxText(message)));
}

static ErrorSink &sink()
{
    static ErrorSink s = logError;
    return s;
}

void setErrorSink(ErrorSink s)
{
    sink() = s ? std::move(s) : ErrorSink(logError);
}

void reportError(const QString &message)
{
    sink()(message);
}

void runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const AppError &e) {
        reportError(e.message());
    } catch (const std::exception &e) {
        reportError(QString::fromLocal8Bit(e.what()));
    }
}
