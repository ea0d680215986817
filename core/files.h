// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the application reads and writes on disk shares these: the largest
// download or saved file it takes, and the plain Spanish reason of a failed
// file operation.

#include "core/errors.h"
#include "core/platform.h"

#include <QString>

// The logger's whole memory is about 196 KB (2000 records); a download
// stops at five times that: nothing a logger sends is larger.
constexpr qint64 kDownloadLimit = 1024 * 1024;
// The largest file the program opens: a download at the limit, and its
// export by "GUARDAR" (at most 168 bytes a row for a 98-byte record), fit.
// A file of this size opens within the time and memory of a few ordinary ones.
constexpr qint64 kSavedFileLimit = 2 * 1024 * 1024;
// A live log grows by about 130 bytes a frame: this holds a day and
// more at a frame a second.
constexpr qint64 kLiveLogLimit = 16 * 1024 * 1024;

// "el disco está lleno", "no tiene permiso", ... for an errno value.
QString systemReason(int error);

// Makes `path` and the folders above it that are missing: 0, or the errno of
// the first one that could not be made.
int makeFolder(const QString &path);

// "name.txt" for n = 1, then "name-2.txt", "name-3.txt", ...: the extension stays.
QString numberedFileName(const QString &fileName, int n);

// Renames `from` to the first of `fileName`'s numbered names in `folder`
// that is free. Atomic: a name another process takes first moves this one
// to the next, and nothing is ever replaced. 0 or the errno; `*to` the name.
int moveToFreeName(const QString &from, const QString &folder, const QString &fileName, QString *to);

// A file that only grows, written as it goes: each append reaches the system
// at once (a killed program loses nothing), the disk at most once a second
// (a power cut loses a second). Held locked while open, so that another
// instance can tell it is in use.
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile() { release(); }
    AppendFile(const AppendFile &) = delete;
    AppendFile &operator=(const AppendFile &) = delete;

    // Makes `path`, which must not exist; 0 or the errno (EEXIST when taken).
    int create(const QString &path);
    // Makes the first of `fileName`'s numbered names in `folder` that is
    // free, atomically as moveToFreeName; 0 or the errno, `*path` the name.
    int createFree(const QString &folder, const QString &fileName, QString *path);
    // Opens `path` to add to it, made when `create` and missing (`*created`
    // says so); 0 or the errno (ENOENT for a missing file not to be made).
    int openAppending(const QString &path, bool create, bool *created = nullptr);
    // 0 or the errno of the write that failed.
    int appendBytes(const char *data, qint64 size);
    // To the disk now; 0 or the errno.
    int sync();
    bool holdsFile() const { return m_file != platform::kNoFile; }
    // Closes (the lock goes with it).
    void release();

private:
    platform::FileHandle m_file = platform::kNoFile;
    qint64 m_lastSyncMs = 0;
};
