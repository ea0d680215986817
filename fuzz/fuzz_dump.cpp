// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: whatever bytes a download brings, decoding them gives a
// recording whose samples are consistent, and the CSV written from it reads
// back to the same samples. Needs no application object and no window.

#include "core/errors.h"
#include "data/csvexport.h"
#include "data/recording.h"
#include "data/savedfile.h"

#include <cstdint>
#include <cstdlib>

namespace {
void check(bool ok)
{
    if (!ok)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Kept across inputs, as the data window keeps it across openings.
    static DumpMemory memory;
    const QString dump = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    for (Recording::Form form : {Recording::Form::Whole, Recording::Form::Partial}) {
        const Recording r = decodeDump(dump, form, memory);
        check(r.rowCount >= 0 && r.readings.size() <= r.rowCount + 1);
        check(!r.hasTimes() || r.times.size() == r.rowCount);
        check(r.hasStart || (r.readings.isEmpty() && !r.damage.isEmpty()));
        if (r.sampleCount() == 0)
            continue;
        const QByteArray csv = csvText(r);
        try {
            const SavedFile back = parseSavedFile(csv, QStringLiteral("fuzz.csv"));
            check(back.kind == SavedFile::Kind::Csv && back.damage.isEmpty());
            check(back.recording.sampleCount() == r.sampleCount());
            for (int i = 0; i < r.sampleCount(); ++i) {
                check(back.recording.readings.at(i) == r.readings.at(i));
                check(back.recording.hasTimes() == r.hasTimes());
                check(!r.hasTimes() || back.recording.times.at(i) == r.times.at(i));
            }
        } catch (const AppError &) {
            // Only a CSV larger than any download holds is refused.
            check(csv.size() > 2 * 1024 * 1024);
        }
    }
    return 0;
}
