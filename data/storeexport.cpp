// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/storeexport.h"

#include "core/localclock.h"
#include "data/export.h"
#include "data/livelog.h"
#include "data/savedfile.h"
#include "data/xlsxexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// Thrown when a read comes back empty before the sheet has all its rows, that is, when the span
// now holds fewer frames than begin counted.
const QString kChanged = QStringLiteral("La grabación cambió mientras se exportaba; vuelva a exportarla.");

// Reads up to `most` frames from `fromMs` on into `out`.
Problem readBlock(const RecordingStore &store, qint64 fromMs, qint64 toMs, qint64 most, std::vector<StoredFrame> &out)
{
    out.clear();
    // Capped at kFramesPerStep, so a large `most` does not reserve a vector of that size before
    // any frame is read.
    out.reserve(size_t(std::min<qint64>(most, StoreExport::kFramesPerStep)));
    // The store stops reading once the callback returns false; with `most` at 3, the third frame
    // makes the size 3, the test fails and reading ends with three frames in `out`.
    return store.forEachFrame(fromMs, toMs, [&](const StoredFrame &f) {
        out.push_back(f);
        return qint64(out.size()) < most;
    });
}

// The frames of a span by their place in it, read a block at a time: a sheet
// asks for its rows in order, its first ones twice (for the widths).
class FrameCursor {
public:
    FrameCursor(const RecordingStore &store, qint64 fromMs, qint64 toMs)
        : m_store(store)
        , m_fromMs(fromMs)
        , m_toMs(toMs)
        , m_nextMs(fromMs)
    {
    }

    const StoredFrame &at(qint64 i)
    {
        // The span is read forward by time only, so a row before the block held (the sheet's
        // second pass over its first rows) restarts reading from the span's start.
        if (i < m_first) {
            m_first = 0;
            m_block.clear();
            m_nextMs = m_fromMs;
        }
        // Moves block by block until `i` falls in the one held. With blocks of 20,000 and `i` at
        // 45,000, blocks start at rows 0, 20,000 and 40,000, and row 45,000 is the held block's
        // entry 5,000.
        while (i >= m_first + qint64(m_block.size())) {
            m_first += qint64(m_block.size());
            if (const Problem failed = readBlock(m_store, m_nextMs, m_toMs, StoreExport::kFramesPerStep, m_block))
                throw AppError(failed);
            // Rows were counted at begin; a span that yields none while rows are still asked for
            // has changed under the export.
            if (m_block.empty())
                throw AppError(Problem::said(kChanged));
            // Blocks are fetched by time, not by index, so the next one starts just past the last
            // frame read.
            m_nextMs = m_block.back().pcMs + 1;
        }
        return m_block[size_t(i - m_first)];
    }

private:
    // The export's own store: the cursor lives inside the workbook, which cancel drops before it
    // closes the store.
    const RecordingStore &m_store;
    qint64 m_fromMs, m_toMs, m_nextMs;
    qint64 m_first = 0;
    std::vector<StoredFrame> m_block;
};
} // namespace

StoreExport::StoreExport() = default;

// An unfinished export still removes its partial workbook and closes the store.
StoreExport::~StoreExport()
{
    cancel();
}

Problem StoreExport::begin(const QString &storePath, qint64 fromMs, qint64 toMs, Form form,
                           const ChannelSettings &channels, const QString &path)
{
    // Any export under way is dropped first, so one object runs one export at a time.
    cancel();
    if (const Problem failed = m_store.open(storePath, false))
        return failed;
    // Counted up front: it is the progress total and the workbook's row count.
    const Outcome<qint64> total = m_store.countFrames(fromMs, toMs);
    if (!total)
        return total.problem();
    m_form = form;
    m_channels = channels;
    // Built from the member copy, whose address stays valid while the sheet's row function uses
    // it.
    m_added = addedColumns(&m_channels);
    m_nextMs = fromMs;
    m_toMs = toMs;
    m_total = *total;
    m_written = 0;
    m_done = false;
    m_path = path;
    // The CSV forms write the heading now and their rows in stepCsv, through a ReplacingFile that
    // is put in place at commit.
    if (form != Form::Excel) {
        m_file = std::make_unique<ReplacingFile>(path);
        if (const Problem failed = m_file->open())
            return fail(failed);
        if (const Problem failed = m_file->write(form == Form::LiveLog ? liveLogHeading() + "\r\n" : spanishCsvHeading(m_added)))
            return fail(failed);
        return {};
    }
    // The library writes its own file: beside the one chosen, put in its
    // place once whole. Whether the folder takes it is known now, not after
    // the last row.
    if (const Problem failed = ReplacingFile(path).open())
        return fail(failed);
    const QFileInfo chosen(path);
    // A chosen "/datos/informe.xlsx" gives "/datos/.informe.xlsx.parte" in the same folder, so the
    // final rename stays within one folder.
    m_bookPath = chosen.dir().filePath(QStringLiteral(".%1.parte").arg(chosen.fileName()));
    // Shared, so the row function that captures it can be copied.
    auto cursor = std::make_shared<FrameCursor>(m_store, fromMs, toMs);
    XlsxSheet data{QStringLiteral("Datos"), xlsxDataHeading(true, m_channels, m_added), m_total,
                   [this, cursor](qint64 i) {
                       const StoredFrame &f = cursor->at(i);
                       const SampleTime time = unpackLoggerTime(f.loggerTime);
                       // A negative logger time stands for a frame without one; its row gets no
                       // time.
                       return xlsxDataRow(f.loggerTime < 0 ? nullptr : &time, f.readings, m_channels, m_added);
                   }};
    m_book = std::make_unique<XlsxWriter>();
    // The data sheet is split over further sheets past a sheet's row limit; the channels' sheet
    // follows them.
    if (const Problem failed = m_book->open(m_bookPath, splitLongSheet(data) << channelsSheet(m_channels)))
        return fail(failed);
    return {};
}

qint64 StoreExport::framesWritten() const
{
    // The workbook's count is capped at the span's frames, so progress never shows more than the
    // total.
    return m_book ? qMin(m_book->rowsWritten(), m_total) : m_written;
}

Problem StoreExport::step(qint64 frames)
{
    // After success, and after a failure (cancel empties both writers), step does nothing.
    if (m_done)
        return {};
    if (m_file)
        return stepCsv(frames);
    if (!m_book)
        return {};
    // True once the workbook is finished; false means more rows remain.
    const Outcome<bool> written = m_book->step(frames);
    if (!written)
        return fail(Problem::onFile(QStringLiteral("No se pudo escribir"), m_path, written.problem().message));
    if (!*written)
        return {};
    m_written = m_total;
    m_book.reset();
    // In place of the file chosen, which stays until then.
    if (QFile::exists(m_path) && !QFile::remove(m_path))
        return fail(Problem::onFile(QStringLiteral("No se pudo escribir"), m_path, QStringLiteral("no se pudo reemplazar")));
    if (!QFile::rename(m_bookPath, m_path))
        return fail(Problem::onFile(QStringLiteral("No se pudo escribir"), m_path, QStringLiteral("no se pudo crear")));
    // Set only after the rename, so a failed rename still lets cancel remove the workbook's own
    // file.
    m_done = true;
    return {};
}

Problem StoreExport::stepCsv(qint64 frames)
{
    std::vector<StoredFrame> block;
    if (const Problem failed = readBlock(m_store, m_nextMs, m_toMs, frames, block))
        return fail(failed);
    QByteArray text;
    // About 160 bytes a row, so the text is rarely reallocated.
    text.reserve(qsizetype(block.size()) * 160);
    LocalClock clock;
    for (const StoredFrame &f : block) {
        if (m_form == Form::LiveLog) {
            text += liveRowText(f.toRow(&clock));
        } else {
            const SampleTime time = unpackLoggerTime(f.loggerTime);
            addSpanishCsvRow(text, f.loggerTime < 0 ? nullptr : &time, f.readings, &m_channels, m_added);
        }
    }
    if (const Problem failed = m_file->write(text))
        return fail(failed);
    m_written += qint64(block.size());
    // An empty block leaves the next start where it was.
    if (!block.empty())
        m_nextMs = block.back().pcMs + 1;
    // A full block may have more after it; a short one ends the span. With 40,000 frames at 20,000
    // a step, the first two steps are full, and the third reads none and commits.
    if (qint64(block.size()) == frames)
        return {};
    if (const Problem failed = m_file->commit())
        return fail(failed);
    m_file.reset();
    m_done = true;
    return {};
}

Problem StoreExport::fail(const Problem &problem)
{
    // The partial output is dropped, and the same problem goes back to the caller.
    cancel();
    return problem;
}

void StoreExport::cancel()
{
    m_file.reset(); // its temporary file goes with it
    m_book.reset(); // an unwritten workbook is dropped
    // After success the workbook's file has already been renamed into place, so only an unfinished
    // one is removed.
    if (!m_bookPath.isEmpty() && !m_done)
        QFile::remove(m_bookPath);
    m_bookPath.clear();
    m_store.close();
}

Outcome<SavedFile> storeSpanAsFile(const QString &storePath, qint64 fromMs, qint64 toMs, const QString &name)
{
    RecordingStore store;
    if (const Problem failed = store.open(storePath, false))
        return failed;
    const Outcome<qint64> count = store.countFrames(fromMs, toMs);
    if (!count)
        return count.problem();
    // Refused before any frame is read, so a long span costs one count rather than its text in
    // memory.
    if (*count > kTableFrames)
        return Problem::said(QStringLiteral("El lapso mostrado tiene %1 lecturas y la tabla admite %2: acerque la "
                                            "tendencia a un lapso más corto, o exporte el lapso.")
                                 .arg(*count)
                                 .arg(kTableFrames));
    // The live log's rows of those frames, read as that file would be.
    QByteArray text = liveLogHeading() + "\r\n";
    // About 140 bytes a row, reserved once.
    text.reserve(qsizetype(*count) * 140);
    LocalClock clock;
    if (const Problem failed = store.forEachFrame(fromMs, toMs, [&](const StoredFrame &f) {
            text += liveRowText(f.toRow(&clock));
            return true;
        }))
        return failed;
    // The span is parsed as a saved live log would be, so the windows read it like any recording.
    return parseSavedFile(text, name);
}
