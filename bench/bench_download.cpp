// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The data window's rebuild after a 2000-sample download (line division,
// dump decoding, time stamps, grid model), the same from the archived file,
// and the export of that grid, each against the dump's wire time at 19200 baud;
// one download step to the disk against the wire time of its bytes; opening
// hostile files, with the peak memory it takes.

#include "core/errors.h"
#include "testsupport/outcomes.h"
#include "testsupport/parts.h"
#include "core/files.h"
#include "data/archive.h"
#include "data/downloadjournal.h"
#include "data/downloadlines.h"
#include "data/savedfile.h"
#include "data/export.h"
#include "sim/loggermodel.h"
#include "testsupport/processlimits.h"
#include "windows/datawindow.h"
#include "windows/stringgrid.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <benchmark/benchmark.h>

namespace {
QString dumpOf2000Samples()
{
    LoggerModel model(QDateTime(QDate(2026, 12, 11), QTime(12, 0, 0)), 2000, 4, 153);
    return QString::fromLatin1(model.dump(false)) + QLatin1Char('A');
}

void addWireRatio(benchmark::State &state, qsizetype dumpBytes)
{
    const double wireSeconds = double(dumpBytes) / 1920.0;
    // How many times faster than the dump takes on the wire.
    state.counters["dump_bytes"] = double(dumpBytes);
    state.counters["x_wire_time"] = benchmark::Counter(double(state.iterations()) * wireSeconds,
                                                        benchmark::Counter::kIsRate);
}

void BM_EndMarkerToGridFilled(benchmark::State &state)
{
    CurrentRecording current;
    DataWindow window(current);
    current.setDump(dumpOf2000Samples());
    for (auto _ : state) {
        window.rebuild();
        benchmark::DoNotOptimize(part<StringGrid>(&window, "grid")->rowCountShown());
    }
    addWireRatio(state, current.dump().size());
}
BENCHMARK(BM_EndMarkerToGridFilled)->Unit(benchmark::kMillisecond);

// The same grid from an archived download on disk: read, recognised, rebuilt.
// Compare with BM_EndMarkerToGridFilled, the rebuild from memory.
void BM_OpenArchiveToGridFilled(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = mustHave(archiveDownload(dir.path(), dumpOf2000Samples().toLatin1(),
                                         QDateTime(QDate(2026, 12, 11), QTime(12, 0, 0)), false));
    CurrentRecording current;
    DataWindow window(current);
    for (auto _ : state) {
        current.setSavedFile(mustHave(readSavedFile(path)));
        window.rebuild();
        benchmark::DoNotOptimize(part<StringGrid>(&window, "grid")->rowCountShown());
    }
    addWireRatio(state, current.dump().size());
}
BENCHMARK(BM_OpenArchiveToGridFilled)->Unit(benchmark::kMillisecond);

void BM_ExportOfTheGrid(benchmark::State &state)
{
    CurrentRecording current;
    DataWindow window(current);
    current.setDump(dumpOf2000Samples());
    window.rebuild();
    const int rows = window.recording().rowCount;
    const CellReader cells = window.cells();
    for (auto _ : state) {
        const QByteArray text = exportText(cells, rows);
        benchmark::DoNotOptimize(text.size());
    }
    addWireRatio(state, current.dump().size());
}
BENCHMARK(BM_ExportOfTheGrid)->Unit(benchmark::kMillisecond);

// One receive step appended and flushed to the in-progress file, as each
// step of a running download is before the next is handled.
void BM_DownloadStepToDisk(benchmark::State &state)
{
    QTemporaryDir dir;
    DownloadJournal journal(dir.path());
    journal.begin(QDateTime::currentDateTime());
    const QByteArray step(state.range(0), '7');
    for (auto _ : state) {
        journal.addStep(step);
        if (journal.written() > 8 * 1024 * 1024) { // a fresh file now and then, as downloads come
            state.PauseTiming();
            journal.discard();
            journal.begin(QDateTime::currentDateTime());
            state.ResumeTiming();
        }
    }
    if (journal.failure())
        state.SkipWithError(qPrintable(journal.failure().message));
    journal.discard();
    addWireRatio(state, step.size());
}
BENCHMARK(BM_DownloadStepToDisk)->Arg(1)->Arg(32)->Arg(512)->Unit(benchmark::kMicrosecond);

// Opening what a user or an attacker may hand the program: refused, or
// opened into the grid. Counters: peak memory above the resting one, and
// whether it opened.
void BM_OpenHostileFile(benchmark::State &state)
{
    static const QString header = QStringLiteral(" 04/12/31 07:55:23  2");
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("hostil.txt"));
    auto write = [&](const QByteArray &bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    switch (state.range(0)) {
    case 0:
        state.SetLabel("FIFO");
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
        break;
    case 1:
        state.SetLabel("character device /dev/zero");
        path = QStringLiteral("/dev/zero");
        break;
    case 2:
        state.SetLabel("header, 10 million empty lines, A");
        write(header.toLatin1() + QByteArray(10'000'000, '\n') + "A");
        break;
    case 3:
        state.SetLabel("10 MB without a line break");
        write(QByteArray(10'000'000, '7'));
        break;
    case 4:
        state.SetLabel("header and empty lines up to the limit");
        write(header.toLatin1() + QByteArray(kSavedFileLimit - header.size() - 1, '\n') + "A");
        break;
    case 5:
        state.SetLabel("digits up to the 2 MB limit: 21,600 records");
        write(QByteArray(kSavedFileLimit, '1'));
        break;
    case 6: {
        state.SetLabel("2000 records, one damaged byte in record 1000");
        QByteArray dump = dumpOf2000Samples().toLatin1();
        qsizetype at = 0;
        for (int line = 0; line < 1000; ++line)
            at = dump.indexOf('\n', at) + 1;
        dump[at + 40] = 'x';
        write(dump);
        break;
    }
    }
    CurrentRecording current;
    DataWindow window(current);
    const qint64 resting = statusKb("VmRSS");
    qint64 decodePeak = -1, peak = -1;
    bool opened = false;
    // Memory from the first pass, before any grid was made: later passes
    // start with the last one's grid resident.
    for (auto _ : state) {
        resetPeakMemory();
        try {
            const SavedFile file = mustHave(readSavedFile(path));
            if (decodePeak < 0)
                decodePeak = statusKb("VmHWM") - resting;
            current.setSavedFile(file);
            window.rebuild();
            opened = true;
        } catch (const AppError &) {
            opened = false;
            if (decodePeak < 0)
                decodePeak = statusKb("VmHWM") - resting;
        }
        if (peak < 0)
            peak = statusKb("VmHWM") - resting;
    }
    // The file read and decoded; then with the grid's cells made as well.
    state.counters["decode_peak_kB"] = double(decodePeak);
    state.counters["peak_kB_above_rest"] = double(peak);
    state.counters["opened"] = opened ? 1 : 0;
}
BENCHMARK(BM_OpenHostileFile)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
} // namespace
