// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/commands.h"

#include "core/errors.h"

namespace command {

QByteArray rate(int rateCode)
{
    // Codes 4, 5 and 6 become "5", "6" and "7". Any other code, zero or negative included, gives
    // an empty array, which sendRate takes as nothing to send.
    return (rateCode >= 4 && rateCode <= 6) ? QByteArray::number(rateCode + 1) : QByteArray();
}

QByteArray clockDigits(const QString &timeText, const QString &dateText)
{
    const QString text = timeText + dateText;
    // Positions count from 1 in time plus date: "12:34:56" and "11/12/2026" give "123456111226".
    // Position 17 skips the century.
    static const int positions[] = {1, 2, 4, 5, 7, 8, 9, 10, 12, 13, 17, 18};
    QByteArray digits;
    for (int pos : positions) {
        // A position past the end of the text is read as a null QChar rather than indexed out of
        // range.
        const QChar c = pos <= text.size() ? text.at(pos - 1) : QChar();
        const Outcome<int> digit = digitValue(c);
        if (!digit)
            throw AppError(digit.problem());
        digits += QByteArray::number(*digit);
    }
    return digits;
}

} // namespace command
