// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/savedfile.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/formats.h"
#include "data/csvexport.h"
#include "data/downloadlines.h"
#include "data/livelog.h"
#include "data/dump.h"
#include "data/export.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace {
constexpr int kExportCells = 18;
constexpr int kRecordLength = 96;

Problem refusal(const QString &name, const QString &why, int systemError = 0)
{
    return Problem::onFile(QStringLiteral("No se puede abrir"), name, why, systemError, u"");
}

// Deep in the reading of a file: unwound to parseSavedFile.
[[noreturn]] void refuse(const QString &name, const QString &why)
{
    throw AppError(refusal(name, why));
}

[[noreturn]] void refuseLine(const QString &name, qsizetype line)
{
    refuse(name, QStringLiteral("la línea %1 no se puede leer.").arg(line));
}

Problem damageText(const QString &name, qsizetype line, qsizetype shown)
{
    const QString why = QStringLiteral("la línea %1 no se puede leer").arg(line);
    return Problem{QStringLiteral("\"%1\" está dañado: %2. Se muestran los %3 registros anteriores; "
                                  "lo que sigue no se muestra.")
                       .arg(name, why)
                       .arg(shown),
                   QStringLiteral("está dañado"), name, why, 0};
}

// The 1-based line of the first byte that no text of ours holds, or 0.
// Left out of a fuzzer's coverage: it has no branch per byte to follow, and
// tracing each byte's comparison would cost more than all the rest of a
// large input's reading.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
qsizetype firstBinaryLine(const QByteArray &bytes)
{
    const auto binary = [](unsigned char c) {
        return ((c < 0x20) & (c != '\r') & (c != '\n') & (c != '\t')) | (c == 0x7f);
    };
    // Block by block without a branch per byte (the compiler does a block in
    // a few instructions): a live log is megabytes of text.
    constexpr qsizetype kBlock = 64;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    qsizetype at = 0;
    for (; at + kBlock <= bytes.size(); at += kBlock) {
        unsigned any = 0;
        for (qsizetype i = 0; i < kBlock; ++i)
            any |= unsigned(binary(p[at + i]));
        if (any)
            break;
    }
    for (; at < bytes.size(); ++at)
        if (binary(p[at]))
            return 1 + std::count(p, p + at, '\n');
    return 0;
}

// A record is its 96 digits, as the logger sends it; blanks after them are
// a copy's.
bool isWholeRecord(const QString &line)
{
    qsizetype size = line.size();
    while (size > kRecordLength && (line.at(size - 1) == QLatin1Char(' ') || line.at(size - 1) == QLatin1Char('\t')))
        --size;
    if (size != kRecordLength)
        return false;
    try {
        decodeDumpRecord(line);
        return true;
    } catch (const AppError &) {
        return false;
    }
}

// The start of a record that the line's end cut off.
bool isCutRecord(const QString &line)
{
    if (line.size() >= kRecordLength)
        return false;
    for (QChar c : line)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// What keeps `line` from being a dump header as a logger writes it: none
// when it is one, the generic refusal when it has not even its digits.
std::optional<QString> headerProblem(const QString &line)
{
    DumpHeader h;
    try {
        h = decodeDumpHeader(line);
    } catch (const AppError &) {
        return QString();
    }
    // Its fields stand between separators: digits throughout are no header.
    for (int p : {4, 7, 13, 16})
        if (line.at(p - 1).isDigit())
            return QStringLiteral("la línea 1 no tiene los separadores de una cabecera (\" AA/MM/DD ss:mm:hh  T\").");
    // And its start is a moment that exists, as the logger's clock gives it.
    QString wrong;
    if (h.month < 1 || h.month > 12)
        wrong = QStringLiteral("el mes %1").arg(h.month);
    else if (!QDate(2000 + h.year, h.month, 1).isValid() || h.day < 1 || h.day > QDate(2000 + h.year, h.month, 1).daysInMonth())
        wrong = QStringLiteral("el día %1 del mes %2").arg(h.day).arg(h.month);
    else if (h.hour > 23)
        wrong = QStringLiteral("la hora %1").arg(h.hour);
    else if (h.minute > 59)
        wrong = QStringLiteral("el minuto %1").arg(h.minute);
    else if (h.second > 59)
        wrong = QStringLiteral("el segundo %1").arg(h.second);
    if (!wrong.isEmpty())
        return QStringLiteral("la cabecera (línea 1) da una fecha que no existe: %1.").arg(wrong);
    return std::nullopt;
}

bool isDigitRun(const QString &line)
{
    return !line.isEmpty() && std::all_of(line.begin(), line.end(), [](QChar c) { return c.isDigit(); });
}

// The cells of one exported row, in whatever order the grid's columns were
// dragged into: sixteen readings (digits or the exponent form) and a date and
// a time, or neither for an unknown rate; `order` gets the column each place
// held. A row whose readings did not decode has none, and is not data.
bool exportSample(const QStringList &cells, std::optional<SampleTime> &time, ChannelReadings &readings,
                  QList<int> &order)
{
    QStringView date, clock;
    int k = 0;
    order.clear();
    for (const QString &cell : cells) {
        if ((cell.contains(QLatin1Char('/')) || cell.isEmpty()) && date.isNull()) {
            date = QStringView(cell).isNull() ? QStringView(u"") : QStringView(cell);
            order << 1;
        } else if ((cell.contains(QLatin1Char(':')) || cell.isEmpty()) && clock.isNull()) {
            clock = QStringView(cell).isNull() ? QStringView(u"") : QStringView(cell);
            order << 2;
        } else if (k == kChannelCount || (readings[size_t(k)] = readingOfText(cell)) < 0) {
            return false;
        } else {
            order << 3 + k++;
        }
    }
    if (k != kChannelCount)
        return false;
    time.reset();
    if (date.isEmpty() && clock.isEmpty())
        return true;
    return bool(time = sampleTimeOfTexts(date, clock));
}

// Each cell followed by two blanks, eighteen of them, nothing after.
bool splitExportRow(QStringView line, QStringList &cells)
{
    cells.clear();
    qsizetype pos = 0;
    for (int c = 0; c < kExportCells; ++c) {
        const qsizetype end = line.indexOf(QLatin1String("  "), pos);
        if (end < 0)
            return false;
        cells << line.mid(pos, end - pos).toString();
        pos = end + 2;
    }
    return pos == line.size();
}

// Adds one sample; false when its time does not match the samples before
// (all with a time, or none).
bool addSample(Recording &r, const std::optional<SampleTime> &time, const ChannelReadings &readings)
{
    if (!r.readings.isEmpty() && time.has_value() != r.hasTimes())
        return false;
    if (time)
        r.times << *time;
    r.readings << readings;
    r.rowCount = int(r.readings.size());
    return true;
}

// Lines split at LF with a CR before it dropped, one at a time.
class FileLines {
public:
    explicit FileLines(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }
    // The line lives as long as the bytes.
    bool next(QByteArrayView &line)
    {
        if (m_pos >= m_bytes.size())
            return false;
        qsizetype end = m_bytes.indexOf('\n', m_pos);
        if (end < 0)
            end = m_bytes.size();
        line = QByteArrayView(m_bytes).sliced(m_pos, end - m_pos);
        if (line.endsWith('\r'))
            line.chop(1);
        m_pos = end + 1;
        ++m_count;
        return true;
    }
    qsizetype lineNumber() const { return m_count; }
    // No line after the one read last.
    bool atEnd() const { return m_pos >= m_bytes.size(); }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    qsizetype m_count = 0;
};

// The samples of a saved form, one per line from the first line after the
// heading lines.
template <typename RowParser>
SavedFile parseSamples(const QByteArray &bytes, const QString &name, SavedFile::Kind kind, int headingLines,
                       RowParser parseRow)
{
    FileLines lines(bytes);
    QByteArrayView line;
    for (int i = 0; i < headingLines; ++i)
        lines.next(line);
    SavedFile file;
    file.kind = kind;
    file.recording.form = Recording::Form::Saved;
    std::optional<SampleTime> time;
    ChannelReadings readings{};
    bool first = true;
    while (lines.next(line)) {
        if (first) {
            // Room for as many rows as the file holds of the first one's
            // length: the samples are not moved again as they grow.
            const qsizetype rows = qMin<qsizetype>(bytes.size() / (line.size() + 2) + 1, 1 << 22);
            file.recording.readings.reserve(rows);
            file.recording.times.reserve(rows);
            first = false;
        }
        if (line.isEmpty() && lines.atEnd())
            break; // a blank line at the very end
        if (!parseRow(line, time, readings) || !addSample(file.recording, time, readings)) {
            // A live log's last row may have been cut by a crash while
            // it was written: what came before it is whole.
            if (kind == SavedFile::Kind::Live && lines.atEnd() && !bytes.endsWith('\n'))
                break;
            if (file.recording.readings.isEmpty())
                refuseLine(name, lines.lineNumber());
            file.damage = damageText(name, lines.lineNumber(), file.recording.readings.size());
            break;
        }
    }
    if (file.recording.readings.isEmpty())
        refuse(name, QStringLiteral("no contiene muestras."));
    return file;
}

SavedFile parseExport(const QByteArray &bytes, const QString &name)
{
    FileLines lines(bytes);
    QByteArrayView line;
    lines.next(line); // the heading
    if (!lines.next(line) || !line.isEmpty())
        refuseLine(name, 2);
    QStringList cells;
    QList<int> order, firstOrder;
    SavedFile file = parseSamples(
        bytes, name, SavedFile::Kind::Export, 2,
        [&](QByteArrayView line, std::optional<SampleTime> &time, ChannelReadings &readings) {
            if (!splitExportRow(QString::fromLatin1(line), cells) || !exportSample(cells, time, readings, order))
                return false;
            if (firstOrder.isEmpty())
                firstOrder = order;
            return order == firstOrder; // every row in the order of the first
        });
    file.recording.savedColumnOrder = firstOrder;
    return file;
}

SavedFile parseLive(const QByteArray &bytes, const QString &name)
{
    LiveRow row;
    LocalTimeReader zone;
    QString text; // one line's, its room kept from row to row
    std::vector<qint64> pcTimes;
    SavedFile file = parseSamples(bytes, name, SavedFile::Kind::Live, 1,
                                  [&](QByteArrayView line, std::optional<SampleTime> &time, ChannelReadings &readings) {
                                      if (!parseLiveRow(text = QLatin1StringView(line), row, &zone))
                                          return false;
                                      time = row.loggerTime; // as a download's: the logger's clock
                                      readings = row.readings;
                                      pcTimes.push_back(row.pcTime.toMSecsSinceEpoch());
                                      return true;
                                  });
    // A row read but refused later (its time out of order) is no sample.
    pcTimes.resize(size_t(file.recording.readings.size()));
    file.pcTimesMs = std::move(pcTimes);
    return file;
}

SavedFile parseCsv(const QByteArray &bytes, const QString &name)
{
    return parseSamples(bytes, name, SavedFile::Kind::Csv, 1,
                        [](QByteArrayView line, std::optional<SampleTime> &time, ChannelReadings &readings) {
                            return parseCsvRow(QString::fromUtf8(line), time, readings);
                        });
}

[[noreturn]] void refuseLongLine(const QString &name, qsizetype line)
{
    refuse(name, QStringLiteral("la línea %1 pasa de %2 caracteres sin un fin de línea: no es una descarga de este "
                                "programa.")
                     .arg(line)
                     .arg(kDownloadWrapColumn));
}

SavedFile parseDownload(const QByteArray &bytes, const QString &name)
{
    // Line ends or blanks after the end marker (an editor's, a copy's) are
    // not the download's.
    qsizetype size = bytes.size();
    while (size > 0 && (bytes[size - 1] == '\r' || bytes[size - 1] == '\n' || bytes[size - 1] == ' '
                        || bytes[size - 1] == '\t'))
        --size;
    // The first line is looked at before the whole is converted: a file
    // that is not a download is refused at once, whatever its size.
    QString header;
    {
        const QString start = QString::fromLatin1(bytes.first(qMin<qsizetype>(size, kDownloadWrapColumn + 2)));
        DownloadLineReader first(start);
        const bool read = first.next(header);
        if (read && first.wrapped())
            refuseLongLine(name, 1);
        const std::optional<QString> problem = read ? headerProblem(header) : QString();
        if (problem && problem->isEmpty())
            refuse(name, QStringLiteral("no es una descarga ni una exportación de este programa (línea 1)."));
        if (problem)
            refuse(name, QStringLiteral("no es una descarga de este programa: ") + *problem);
    }
    const QString text = QString::fromLatin1(bytes.first(size));
    DownloadLineReader lines(text);
    lines.next(header); // the same line again: the records follow it
    SavedFile file;
    QStringList records;
    QString line;
    bool ended = false;
    while (lines.next(line)) {
        if (lines.wrapped()) {
            // Its lines are the logger's, each ending where the logger ended it.
            if (records.isEmpty())
                refuseLongLine(name, lines.lineNumber());
            file.damage = damageText(name, lines.lineNumber(), records.size());
            break;
        }
        if (isWholeRecord(line)) {
            records << line;
            continue;
        }
        QString after;
        const qsizetype failed = lines.lineNumber();
        const bool last = !lines.next(after);
        if (last && line == QLatin1String("A") && text.endsWith(QLatin1Char('A'))) {
            ended = true; // the end marker: whole
        } else if (last && isCutRecord(line)) {
            // Cut short: only the last line may be cut.
        } else {
            if (records.isEmpty() && isDigitRun(line))
                refuse(name, QStringLiteral("la línea %1 tiene %2 cifras; un registro tiene %3.")
                                 .arg(failed)
                                 .arg(line.size())
                                 .arg(kRecordLength));
            if (records.isEmpty())
                refuseLine(name, failed);
            file.damage = damageText(name, failed, records.size());
        }
        break;
    }
    if (ended) {
        // Whole: the data window reads it as it read the download.
        file.kind = SavedFile::Kind::WholeDownload;
        file.dump = text;
        file.wholeRecords = int(records.size());
        return file;
    }
    file.kind = SavedFile::Kind::EndedEarlyDownload;
    if (records.isEmpty())
        refuse(name, QStringLiteral("no contiene ningún registro completo."));
    file.wholeRecords = int(records.size());
    records.prepend(header);
    file.dump = records.join(QStringLiteral("\r\n"));
    return file;
}

// What a path that is not a regular file is, in words.
QString notARegularFile(platform::FileType type)
{
    switch (type) {
    case platform::FileType::Folder:
        return QStringLiteral("es una carpeta.");
    case platform::FileType::Fifo:
        return QStringLiteral("es una tubería con nombre (FIFO), no un archivo de datos.");
    case platform::FileType::CharacterDevice:
        return QStringLiteral("es un dispositivo de caracteres (como un puerto serie), no un archivo de datos.");
    case platform::FileType::BlockDevice:
        return QStringLiteral("es un dispositivo de bloques (un disco), no un archivo de datos.");
    case platform::FileType::Socket:
        return QStringLiteral("es un socket, no un archivo de datos.");
    default:
        return QStringLiteral("no es un archivo de datos.");
    }
}

QString openFailure(int error)
{
    if (error == ENOENT)
        return QStringLiteral("el archivo no existe.");
    return systemReason(error) + QLatin1Char('.');
}

QString tooLarge(bool live)
{
    if (live)
        return QStringLiteral("la grabación en vivo es demasiado grande para abrirla (más de %1 MB, algo más de un día "
                              "a una lectura por segundo).")
            .arg(kLiveLogLimit / (1024 * 1024));
    return QStringLiteral("el archivo es demasiado grande (más de %1 MB; ninguna descarga ni su exportación ocupan tanto).")
        .arg(kSavedFileLimit / (1024 * 1024));
}

bool startsAsLiveLog(QByteArrayView start)
{
    // No further than the heading's line end: a file may be megabytes without one.
    static const qsizetype headingEnd = liveLogHeading().size() + 2;
    start = start.first(qMin(start.size(), headingEnd));
    const auto end = std::find_if(start.begin(), start.end(), [](char c) { return c == '\r' || c == '\n'; });
    return end != start.end() && isLiveLogHeading(start.first(end - start.begin()));
}

// The largest file of the kind that `start` begins: a download's worth, or
// more for a live log, which grows for as long as the logger stays
// connected.
qint64 sizeLimit(QByteArrayView start)
{
    return startsAsLiveLog(start) ? kLiveLogLimit : kSavedFileLimit;
}

// The same for the open file `fd` of `size` bytes: its start is read only
// when a download's worth would not do.
SavedFile parseOrRefuse(const QByteArray &bytes, const QString &name)
{
    if (bytes.isEmpty())
        refuse(name, QStringLiteral("el archivo está vacío."));
    if (const qint64 limit = sizeLimit(bytes); bytes.size() > limit)
        refuse(name, tooLarge(limit == kLiveLogLimit));
    if (const qsizetype line = firstBinaryLine(bytes))
        refuseLine(name, line);
    QByteArrayView first;
    FileLines(bytes).next(first);
    if (first == exportHeading())
        return parseExport(bytes, name);
    if (isCsvHeading(first))
        return parseCsv(bytes, name);
    if (isLiveLogHeading(first))
        return parseLive(bytes, name);
    return parseDownload(bytes, name);
}
} // namespace

Outcome<SavedFile> parseSavedFile(const QByteArray &bytes, const QString &name)
{
    try {
        return parseOrRefuse(bytes, name);
    } catch (const AppError &e) {
        return e.problem();
    }
}

Outcome<SavedFile> readSavedFile(const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    QByteArray bytes;
    platform::FileType type = platform::FileType::Regular;
    // No more than a download (or a live log) can hold is read.
    const int error = platform::readRegularFile(
        path, kSavedFileLimit, int(liveLogHeading().size() + 1),
        [](qint64 size, const QByteArray &start) { return size <= kSavedFileLimit ? kSavedFileLimit : sizeLimit(start); },
        &bytes, &type);
    if (error)
        return refusal(name, openFailure(error), error);
    if (type != platform::FileType::Regular)
        return refusal(name, notARegularFile(type));
    return parseSavedFile(bytes, name);
}
