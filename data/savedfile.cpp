#include "data/savedfile.h"

#include "core/errors.h"
#include "data/downloadlines.h"
#include "data/dump.h"
#include "data/export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int kExportCells = 18;
constexpr int kRecordLength = 96;

[[noreturn]] void refuse(const QString &name, const QString &why)
{
    throw AppError(QStringLiteral("No se puede abrir \"%1\": %2").arg(name, why));
}

[[noreturn]] void refuseLine(const QString &name, int line)
{
    refuse(name, QStringLiteral("la línea %1 no se puede leer.").arg(line));
}

// Lines split at LF with a CR before it dropped; no empty last line.
QList<QByteArray> fileLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

// The 1-based line of the first byte that no text of ours holds, or 0.
int firstBinaryLine(const QByteArray &bytes)
{
    int line = 1;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n')
            ++line;
        else if ((c < 0x20 && c != '\r' && c != '\t') || c == 0x7f)
            return line;
    }
    return 0;
}

bool isWholeRecord(const QString &line)
{
    if (line.size() < kRecordLength)
        return false;
    try {
        decodeDumpRecord(line);
        return true;
    } catch (const AppError &) {
        return false;
    }
}

bool isDumpHeader(const QString &line)
{
    try {
        decodeDumpHeader(line);
        return true;
    } catch (const AppError &) {
        return false;
    }
}

// Each cell followed by two blanks, eighteen of them, nothing after.
bool splitExportRow(const QString &line, QStringList &cells)
{
    cells.clear();
    qsizetype pos = 0;
    for (int c = 0; c < kExportCells; ++c) {
        const qsizetype end = line.indexOf(QLatin1String("  "), pos);
        if (end < 0)
            return false;
        cells << line.mid(pos, end - pos);
        pos = end + 2;
    }
    return pos == line.size();
}

SavedFile parseExport(const QList<QByteArray> &lines, const QString &name)
{
    if (lines.size() < 2 || !lines.at(1).isEmpty())
        refuseLine(name, 2);
    SavedFile file;
    file.kind = SavedFile::Kind::Export;
    QStringList cells;
    for (int i = 2; i < lines.size(); ++i) {
        if (!splitExportRow(QString::fromLatin1(lines.at(i)), cells))
            refuseLine(name, i + 1);
        file.rows << cells;
    }
    if (file.rows.isEmpty())
        refuse(name, QStringLiteral("no contiene muestras."));
    return file;
}

SavedFile parseDownload(const QByteArray &bytes, const QString &name)
{
    const QString text = QString::fromLatin1(bytes);
    const QStringList lines = downloadLines(text);
    if (lines.isEmpty() || !isDumpHeader(lines.first()))
        refuse(name, QStringLiteral("no es una descarga ni una exportación de este programa (línea 1)."));
    SavedFile file;
    if (lines.size() >= 2 && lines.last() == QLatin1String("A") && text.endsWith(QLatin1Char('A'))) {
        // Whole: the data window reads it as it read the download.
        file.kind = SavedFile::Kind::Download;
        file.dump = text;
        file.wholeRecords = int(lines.size()) - 2;
        return file;
    }
    // Cut short: every whole record; only the last line may be cut.
    file.kind = SavedFile::Kind::PartialDownload;
    int whole = 0;
    while (1 + whole < lines.size() && isWholeRecord(lines.at(1 + whole)))
        ++whole;
    if (1 + whole < lines.size() - 1)
        refuseLine(name, 2 + whole);
    if (whole == 0)
        refuse(name, QStringLiteral("no contiene ningún registro completo."));
    QStringList dump = lines.mid(0, 1 + whole);
    dump << lines.at(whole); // the closing row the logger did not get to send
    file.dump = dump.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nA");
    file.wholeRecords = whole;
    return file;
}
} // namespace

SavedFile parseSavedFile(const QByteArray &bytes, const QString &name)
{
    if (bytes.isEmpty())
        refuse(name, QStringLiteral("el archivo está vacío."));
    if (const int line = firstBinaryLine(bytes))
        refuseLine(name, line);
    const QList<QByteArray> lines = fileLines(bytes);
    if (!lines.isEmpty() && lines.first() == exportHeading())
        return parseExport(lines, name);
    return parseDownload(bytes, name);
}

SavedFile readSavedFile(const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (info.isDir())
        refuse(name, QStringLiteral("es una carpeta."));
    if (!info.exists())
        refuse(name, QStringLiteral("el archivo no existe."));
    if (info.size() > kSavedFileLimit)
        refuse(name, QStringLiteral("el archivo es demasiado grande."));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        refuse(name, f.errorString() + QLatin1Char('.'));
    return parseSavedFile(f.read(kSavedFileLimit + 1), name);
}
