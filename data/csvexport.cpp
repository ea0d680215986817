#include "data/csvexport.h"

#include "core/errors.h"

#include <QStringList>

namespace {
QByteArray field(const QString &text)
{
    QByteArray f = text.toUtf8();
    if (f.contains(',') || f.contains('"') || f.contains('\r') || f.contains('\n')) {
        f.replace("\"", "\"\"");
        f = '"' + f + '"';
    }
    return f;
}

// Three numbers separated by `separator`, each one or more digits.
bool threeNumbers(const QString &text, QChar separator, int out[3])
{
    const QStringList parts = text.split(separator);
    if (parts.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        out[i] = parts[i].toInt(&ok);
        if (!ok || parts[i].isEmpty() || parts[i].startsWith(QLatin1Char('+')) || parts[i].startsWith(QLatin1Char('-')))
            return false;
    }
    return true;
}

QString plainNumber(const QString &reading)
{
    try {
        return QString::number(realValue(reading), 'g', 15);
    } catch (const AppError &) {
        return reading; // not a number: written as it stands
    }
}
} // namespace

QString isoDateTime(const QString &date, const QString &time)
{
    int d[3], t[3];
    if (!threeNumbers(date, QLatin1Char('/'), d) || !threeNumbers(time, QLatin1Char(':'), t))
        return QString();
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", d[2], d[1], d[0], t[0], t[1], t[2]);
}

QByteArray csvText(const CellReader &cell, int dataRows)
{
    QByteArray out = "fecha_hora";
    for (int k = 1; k <= 16; ++k)
        out += ",canal" + QByteArray::number(k);
    out += "\r\n";
    for (int r = 1; r <= dataRows; ++r) {
        out += field(isoDateTime(cell(1, r), cell(2, r)));
        for (int c = 3; c <= 18; ++c)
            out += ',' + field(plainNumber(cell(c, r)));
        out += "\r\n";
    }
    return out;
}
