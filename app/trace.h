#pragma once
// An optional trace of what the link does, on standard error. Silent unless
// asked for (QT_LOGGING_RULES="virdelo.info=true"); the package's install
// check reads it to see a live frame arrive.

#include <QLoggingCategory>

class LoggerLink;

Q_DECLARE_LOGGING_CATEGORY(lcVirdelo)

void traceLink(const LoggerLink &link);
