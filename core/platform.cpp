// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the platform seam that is the same on every system.
#include "core/platform.h"

namespace platform {

int readGrowing(QByteArray *bytes, qint64 size, qint64 most,
                const std::function<qint64(char *data, qint64 room, int *error)> &readSome)
{
    bytes->resize(qMin(most, size + 1));
    qint64 got = 0;
    int error = 0;
    for (;;) {
        if (got == bytes->size()) {
            if (got >= most)
                break;
            bytes->resize(qMin(most, 2 * got));
        }
        const qint64 n = readSome(bytes->data() + got, bytes->size() - got, &error);
        if (n <= 0)
            break;
        got += n;
    }
    bytes->truncate(got);
    return error;
}

} // namespace platform
