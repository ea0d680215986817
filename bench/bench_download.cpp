// The data window's rebuild after a 2000-sample download (line division,
// dump decoding, time stamps, grid model), the same from the archived file,
// and the export of that grid, each against the dump's wire time at 19200 baud.

#include "data/archive.h"
#include "data/downloadlines.h"
#include "data/savedfile.h"
#include "data/export.h"
#include "sim/loggermodel.h"
#include "windows/datawindow.h"
#include "windows/stringgrid.h"

#include <QApplication>
#include <QTemporaryDir>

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
    DataWindow window;
    window.setDownload(Download{dumpOf2000Samples(), {}, {}});
    for (auto _ : state) {
        window.rebuild();
        benchmark::DoNotOptimize(window.grid->rowCountShown());
    }
    addWireRatio(state, window.download().text.size());
}
BENCHMARK(BM_EndMarkerToGridFilled)->Unit(benchmark::kMillisecond);

// The same grid from an archived download on disk: read, recognised, rebuilt.
// Compare with BM_EndMarkerToGridFilled, the rebuild from memory.
void BM_OpenArchiveToGridFilled(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = archiveDownload(dir.path(), dumpOf2000Samples().toLatin1(),
                                         QDateTime(QDate(2026, 12, 11), QTime(12, 0, 0)), false);
    DataWindow window;
    for (auto _ : state) {
        window.setSavedFile(readSavedFile(path), path);
        window.rebuild();
        benchmark::DoNotOptimize(window.grid->rowCountShown());
    }
    addWireRatio(state, window.download().text.size());
}
BENCHMARK(BM_OpenArchiveToGridFilled)->Unit(benchmark::kMillisecond);

void BM_ExportOfTheGrid(benchmark::State &state)
{
    DataWindow window;
    window.setDownload(Download{dumpOf2000Samples(), {}, {}});
    window.rebuild();
    const int rows = int(downloadLines(window.download().text).size()) - 3;
    const CellReader cells = window.cells();
    for (auto _ : state) {
        const QByteArray text = exportText(cells, rows);
        benchmark::DoNotOptimize(text.size());
    }
    addWireRatio(state, window.download().text.size());
}
BENCHMARK(BM_ExportOfTheGrid)->Unit(benchmark::kMillisecond);
} // namespace
