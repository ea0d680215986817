// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: whatever bytes a download brings, decoding them gives a
// recording whose samples are consistent, and the CSV written from it reads
// back to the same samples. Needs no application object and no window.
// The CSV is written for the first kRoundTripSamples samples only: its rows
// are written one by one, so a slice reaches every path of the writer and
// reader, while a full memory's round trip would cost five times its decoding
// and hold the target to a few hundred inputs a second.

#include "core/errors.h"
#include "data/csvexport.h"
#include "data/recording.h"
#include "data/savedfile.h"

#include <cstdint>
#include <cstdlib>

namespace {
constexpr int kRoundTripSamples = 16;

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
    for (Recording::Form form : {Recording::Form::Whole, Recording::Form::EndedEarly}) {
        const Recording r = decodeDump(dump, form, memory);
        check(r.rowCount >= 0 && r.readings.size() <= r.rowCount + 1);
        check(!r.hasTimes() || r.times.size() == r.rowCount);
        check(r.hasStart || (r.readings.isEmpty() && r.damage));
        if (r.sampleCount() == 0)
            continue;
        Recording slice = r;
        if (slice.sampleCount() > kRoundTripSamples) {
            slice.rowCount = kRoundTripSamples;
            slice.readings.resize(kRoundTripSamples);
            if (slice.hasTimes())
                slice.times.resize(kRoundTripSamples);
        }
        const QByteArray csv = csvText(slice);
        const Outcome<SavedFile> read = parseSavedFile(csv, QStringLiteral("fuzz.csv"));
        if (!read) {
            // Only a CSV larger than any download holds is refused.
            check(csv.size() > 2 * 1024 * 1024);
            continue;
        }
        const SavedFile &back = *read;
        check(back.kind == SavedFile::Kind::Csv && !back.damage);
        check(back.recording.sampleCount() == slice.sampleCount());
        for (int i = 0; i < slice.sampleCount(); ++i) {
            check(back.recording.readings.at(i) == slice.readings.at(i));
            check(back.recording.hasTimes() == slice.hasTimes());
            check(!slice.hasTimes() || back.recording.times.at(i) == slice.times.at(i));
        }
    }
    return 0;
}
