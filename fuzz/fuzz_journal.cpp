// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: a download written step by step to its in-progress file,
// the program killed before its end, the file recovered at the next start.
// The recovered partial must hold exactly the bytes of the steps, and reading
// it back must refuse it with a message or give what the data window shows.

#include "core/errors.h"
#include "core/formats.h"
#include "data/downloadjournal.h"
#include "data/savedfile.h"
#include "scratchdir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool formats = (applyApplicationFormats(), true);
    (void)formats;
    static QTemporaryDir dir(scratchDirTemplate(QStringLiteral("fuzz_journal")));
    if (size < 1)
        return 0;
    // Over the input's own memory: the target measures the journal, not copies.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    // The first byte sets the step sizes, as receive events cut the bytes;
    // a large input in no more than kMaxSteps steps, each its own write, so
    // that a megabyte costs what a few hundred small inputs do.
    constexpr qsizetype kMaxSteps = 256;
    const qsizetype step = qMax<qsizetype>(1 + data[0] % 97, (bytes.size() + kMaxSteps - 1) / kMaxSteps);
    const QString folder = dir.filePath(QStringLiteral("descargas"));
    {
        DownloadJournal journal(folder);
        journal.begin(QDateTime(QDate(2026, 12, 12), QTime(10, 35, 12)));
        for (qsizetype pos = 0; pos < bytes.size(); pos += step)
            journal.addStep(QByteArray::fromRawData(bytes.constData() + pos, qMin<qsizetype>(step, bytes.size() - pos)));
        if (journal.failure())
            std::abort();
    } // killed: the journal goes without finishing
    const QStringList kept = DownloadJournal::recoverLeftovers(folder);
    if (kept.size() != (bytes.isEmpty() ? 0 : 1))
        std::abort();
    // Nothing left in progress: the folder holds the recovered file alone.
    if (QDir(folder).entryList(QDir::Files | QDir::Hidden).size() != kept.size())
        std::abort();
    for (const QString &path : kept) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != bytes)
            std::abort();
        f.close();
        if (const Outcome<SavedFile> file = readSavedFile(path);
            file && file->kind == SavedFile::Kind::WholeDownload && !file->dump.endsWith(QLatin1Char('A')))
            std::abort();
        QFile::remove(path);
    }
    return 0;
}
