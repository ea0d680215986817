// libFuzzer target: whatever a file holds, reading it back as a saved download
// or export must either refuse it with a message or give what the data window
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
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    try {
        const SavedFile file = parseSavedFile(bytes, QStringLiteral("fuzz"));
        if (file.kind == SavedFile::Kind::Export) {
            for (const QStringList &row : file.rows)
                if (row.size() != 18)
                    std::abort();
        } else if (!file.dump.endsWith(QLatin1Char('A')) || downloadLines(file.dump).size() < 2) {
            std::abort(); // the data window needs at least a header and the end marker
        } else if (file.kind == SavedFile::Kind::PartialDownload && file.wholeRecords < 1) {
            std::abort(); // a partial download opens only with a whole record
        }
    } catch (const AppError &) {
    }
    return 0;
}
