// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whatever fails is told one way, as a Problem: returned by what failed,
// carried by the session's one event, shown in the one place for errors.

#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

class QObject;

// What failed, where, why, and the system's own reason when it gave one;
// `message` is what the user reads (the parts, said the way the program
// has always said them). No message: nothing failed.
struct Problem {
    QString message;
    QString what;        // the action: "No se pudo guardar", ...
    QString where;       // the file or port, when there is one
    QString why;         // in plain words: "el disco está lleno", ...
    int systemError = 0; // errno, or the Windows error code

    // A message with no parts apart.
    static Problem said(const QString &message) { return Problem{message, message, {}, {}, 0}; }
    // "No se pudo guardar \"/ruta\": el disco está lleno." from its parts;
    // some messages go on after the reason, so they end it themselves.
    static Problem onFile(const QString &what, const QString &path, const QString &why, int systemError = 0,
                          QStringView ending = u".");
    // The message with one more line below it.
    Problem withLine(const QString &line) const;

    bool isNone() const { return message.isEmpty(); }
    // True when something failed: `if (const Problem p = save(...))`.
    explicit operator bool() const { return !isNone(); }
};

// Several told as one: after `heading`, a line each.
Problem problemsTogether(const QList<Problem> &problems, const QString &heading = QString());

Q_DECLARE_METATYPE(Problem)

// A value, or the Problem that kept it from being made.
template <typename T>
class [[nodiscard]] Outcome {
public:
    Outcome(T value) : m_value(std::move(value)) {}
    Outcome(Problem problem) : m_problem(std::move(problem)) {}
    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    T &operator*() { return *m_value; }
    const T &operator*() const { return *m_value; }
    T *operator->() { return &*m_value; }
    const T *operator->() const { return &*m_value; }
    const Problem &problem() const { return m_problem; }

private:
    std::optional<T> m_value;
    Problem m_problem;
};

// A Problem raised where unwinding is the natural way out (deep in a
// decoding, in a handler); caught in the layer that raised it and
// returned or told as a Problem from there.
class AppError : public std::runtime_error {
public:
    explicit AppError(Problem problem);
    explicit AppError(const QString &message) : AppError(Problem::said(message)) {}
    const Problem &problem() const { return m_problem; }
    QString message() const { return m_problem.message; }

private:
    Problem m_problem;
};

// Strict conversion of one character to its digit value:
// "'%s' is not a valid integer value" for anything but '0'..'9'.
Outcome<int> digitValue(QChar c);

// The values of the first `count` characters of `text` into `digits`,
// without a test per character; false when `text` is shorter or any is not
// a digit, and the caller reads them again one by one for its message.
bool allDigits(QStringView text, qsizetype count, int *digits);

// Strict conversion of a whole text to a real number: blanks around it, a
// sign, digits with the format settings' decimal separator, an exponent.
// "'%s' is not a valid floating point value" for anything else.
Outcome<double> realValue(const QString &text);

// The text the error box shows: the message, with "." added when its last
// character sorts after ".".
QString errorBoxText(const QString &message);

// Where problems are shown: the application installs its error box here,
// tests a recorder; an empty sink restores the default, which only logs.
using ErrorSink = std::function<void(const Problem &problem)>;
void setErrorSink(ErrorSink sink);
void reportError(const Problem &problem);
// The same once the handler running now has returned (from the event loop):
// a box never opens inside a receive event or an event filter. Dropped if
// `context` (the application when none) is gone by then.
void reportErrorLater(const Problem &problem, QObject *context = nullptr);

// Runs a click, window or timer handler; an AppError (or any exception)
// escaping it is reported and the application goes on.
void runGuarded(const std::function<void()> &handler);

inline const QString &applicationTitle()
{
    static const QString title = QStringLiteral("VIRDELO");
    return title;
}
