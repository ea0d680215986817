// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: whatever a file holds, reading it back as a saved download
// export or CSV must either refuse it with a message or give what the data window
// can show; never crash, hang or corrupt memory.

#include "core/errors.h"
#include "core/formats.h"
#include "data/downloadlines.h"
#include "data/savedfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool formats = (applyApplicationFormats(), true);
    (void)formats;
    // Over the input's own memory: the target measures the reader, not a copy.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const Outcome<SavedFile> read = parseSavedFile(bytes, QStringLiteral("fuzz"))) {
        const SavedFile &file = *read;
        if (file.kind == SavedFile::Kind::Export || file.kind == SavedFile::Kind::Csv
            || file.kind == SavedFile::Kind::Live) {
            const Recording &r = file.recording;
            if (r.form != Recording::Form::Saved || r.rowCount < 1 || r.readings.size() != r.rowCount
                || (r.hasTimes() && r.times.size() != r.rowCount))
                std::abort(); // every sample whole, with its time or none has one
            if (file.pcTimesMs.size() != (file.kind == SavedFile::Kind::Live ? size_t(r.rowCount) : 0))
                std::abort(); // a live log's PC time for each sample, for its trend
        } else if (file.kind == SavedFile::Kind::WholeDownload) {
            if (!file.dump.endsWith(QLatin1Char('A')) || downloadLines(file.dump).size() < 2)
                std::abort(); // the data window needs at least a header and the end marker
        } else {
            // A partial download opens with every whole record as a sample.
            DumpMemory memory;
            const Recording r = decodeDump(file.dump, Recording::Form::EndedEarly, memory);
            if (file.wholeRecords < 1 || r.damage || r.sampleCount() != file.wholeRecords)
                std::abort();
        }
    }
    return 0;
}
