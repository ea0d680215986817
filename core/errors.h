// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors raised by handlers, and the one place where they are shown.

#include <QString>

#include <functional>
#include <stdexcept>

class QObject;

class AppError : public std::runtime_error {
public:
    explicit AppError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Strict conversion of one character to its digit value.
// Raises "'%s' is not a valid integer value" for anything but '0'..'9'.
int digitValue(QChar c);

// The values of the first `count` characters of `text` into `digits`,
// without a test per character; false when `text` is shorter or any is not
// a digit, and the caller reads them again one by one for its message.
bool allDigits(QStringView text, qsizetype count, int *digits);

// Strict conversion of a whole text to a real number: blanks around it, a
// sign, digits with the format settings' decimal separator, an exponent.
// Raises "'%s' is not a valid floating point value" for anything else.
double realValue(const QString &text);

// The text the error box shows: the message, with "." added when its last
// character sorts after ".".
QString errorBoxText(const QString &message);

// Where escaping errors go: the application installs its error box here,
// tests a recorder; an empty sink restores the default, which only logs.
using ErrorSink = std::function<void(const QString &message)>;
void setErrorSink(ErrorSink sink);
void reportError(const QString &message);
// The same once the handler running now has returned (from the event loop):
// a box never opens inside a receive event or an event filter. Dropped if
// `context` (the application when none) is gone by then.
void reportErrorLater(const QString &message, QObject *context = nullptr);

// Runs a click, window or timer handler; an error escaping it is reported and
// the application goes on.
void runGuarded(const std::function<void()> &handler);

inline const QString &applicationTitle()
{
    static const QString title = QStringLiteral("VIRDELO");
    return title;
}
