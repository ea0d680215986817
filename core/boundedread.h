// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The read loop both platform files share: room for what the file holds and a
// byte more, grown (doubling, up to `most`) only if the file grows while it is
// read, so that a small file costs a small buffer.

#include <QByteArray>

// `readSome(data, room)` gives the bytes it read, 0 at the end, or -1 with
// the error in `*error`. Returns that error, or 0.
template <typename ReadSome>
int readBounded(QByteArray *bytes, qint64 size, qint64 most, ReadSome readSome)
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
