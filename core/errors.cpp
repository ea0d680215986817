// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors.h"

#include "core/formats.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QStringList>
#include <QtGlobal>

// The message is built from the parts, for example what "No se pudo guardar", path "/a/b" and why
// "el disco está lleno" give `No se pudo guardar "/a/b": el disco está lleno.`; the path is shown
// with native separators, while `where` keeps it as given.
Problem Problem::onFile(const QString &what, const QString &path, const QString &why, int systemError,
                        QStringView ending)
{
    QString message = QStringLiteral("%1 \"%2\": %3").arg(what, QDir::toNativeSeparators(path), why);
    message.append(ending);
    return Problem{message, what, path, why, systemError};
}

// Works on a copy and grows only `message`, so `what`, `where` and `why` do not include the added
// line.
Problem Problem::withLine(const QString &line) const
{
    Problem p = *this;
    p.message += QLatin1Char('\n') + line;
    return p;
}

// The heading goes straight before the first message with no line break between them, so a heading
// that wants its own line must end with one. An empty list gives the heading alone.
Problem problemsTogether(const QList<Problem> &problems, const QString &heading)
{
    QStringList lines;
    for (const Problem &p : problems)
        lines << p.message;
    return Problem::said(heading + lines.join(QLatin1Char('\n')));
}

// `what()` carries the message as a std::string, and the whole Problem is kept so that runGuarded
// can report it with its parts.
AppError::AppError(Problem problem)
    : std::runtime_error(problem.message.toStdString())
    , m_problem(std::move(problem))
{
}

// Only the ASCII digits count; other Unicode digits get the message.
Outcome<int> digitValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    return Problem::said(QStringLiteral("'%1' is not a valid integer value").arg(c));
}

// Left out of a fuzzer's coverage: a comparison per character tells it
// nothing, and tracing each one was a large part of decoding a download or a
// live frame.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
bool allDigits(QStringView text, qsizetype count, int *digits)
{
    // Every one of the first `count` slots of `digits` is written, non-digits included, so the
    // values mean nothing when false is returned.
    if (text.size() < count)
        return false;
    const char16_t *c = text.utf16();
    unsigned bad = 0;
    for (qsizetype i = 0; i < count; ++i) {
        // The unsigned subtraction wraps characters below '0' to huge values, so the single test
        // `d > 9` rejects both sides: '/' gives a value far above 9, and ':' gives 10.
        const unsigned d = unsigned(c[i]) - u'0';
        bad |= unsigned(d > 9);
        digits[i] = int(d);
    }
    return !bad;
}

// Accepts an optional sign, digits around at most one separator (at least one digit in all), and
// an optional exponent with at least one digit. With separator ',' the text "1,5e3" becomes
// "1.5e3" and gives 1500, while "1.5" stops at the dot and fails.
Outcome<double> realValue(const QString &text)
{
    const QChar point = formatSettings().decimalSeparator;
    const QString t = text.trimmed();
    // Checked by hand: the C++ and Qt parsers accept forms ("inf", "0x1p3",
    // a dot where the settings say comma) that are not numbers here.
    qsizetype i = 0;
    auto digits = [&] {
        const qsizetype from = i;
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            ++i;
        return i - from;
    };
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    qsizetype mantissa = digits();
    // A mantissa that is only the separator, as in "." or "-,", counts zero digits and is
    // rejected.
    if (i < t.size() && t[i] == point) {
        ++i;
        mantissa += digits();
    }
    bool valid = mantissa > 0;
    if (valid && i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        valid = digits() > 0;
    }
    if (valid && i == t.size()) {
        QString c = t;
        c.replace(point, QLatin1Char('.'));
        bool ok = false;
        const double v = c.toDouble(&ok);
        if (ok)
            return v;
    }
    return Problem::said(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

QString errorBoxText(const QString &message)
{
    // The comparison is by character code: letters, digits and '/' gain a period, while '.', '!',
    // ')', '"' and a space do not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

// Until the application installs its error box, problems go to the log.
static void logError(const Problem &problem)
{
    qWarning("%s", qPrintable(errorBoxText(problem.message)));
}

static ErrorSink &sink()
{
    // A function-local static, so the default sink exists from its first use, before any
    // setErrorSink call.
    static ErrorSink s = logError;
    return s;
}

void setErrorSink(ErrorSink s)
{
    sink() = s ? std::move(s) : ErrorSink(logError);
}

void reportError(const Problem &problem)
{
    sink()(problem);
}

void reportErrorLater(const Problem &problem, QObject *context)
{
    // Falls back to the application object. With no application at all, the problem is reported at
    // once rather than lost.
    if (!context)
        context = QCoreApplication::instance();
    if (context)
        QMetaObject::invokeMethod(context, [problem] { reportError(problem); }, Qt::QueuedConnection);
    else
        reportError(problem);
}

void runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const AppError &e) {
        reportError(e.problem());
    } catch (const std::exception &e) {
        reportError(Problem::said(QString::fromLocal8Bit(e.what())));
    }
}
