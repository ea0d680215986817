// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program needs from the operating system beyond Qt: files that are
// created only when free, locked while written, made durable and renamed
// without replacing anything; regular files read with a bound; the system's
// request to end; where settings and data live. One source file per system implements it; nothing else in
// the program calls the system for these. Every call returns 0 or the
// system's error code (errno values; EEXIST for a name taken).

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

namespace platform {

// An open file; -1 for none.
using FileHandle = long long;
constexpr FileHandle kNoFile = -1;

// Makes `path`, which must not exist, opens it for appending and locks it,
// so that another process can tell it is in use.
int createLocked(const QString &path, FileHandle *file);
// Opens `path` for appending, unlocked: others may append whole writes too.
// Makes it when `create` and it is missing (`*created` then true); else
// ENOENT for a missing file.
int openForAppend(const QString &path, bool create, FileHandle *file, bool *created);
// All of `size` bytes, through interruptions and short writes.
int appendAll(FileHandle file, const char *data, qint64 size);
// The file's data to the disk.
int syncData(FileHandle file);
void closeFile(FileHandle file);

// Renames `from` to `to` unless `to` exists: EEXIST then, and nothing moves.
int renameNoReplace(const QString &from, const QString &to);
int removeFile(const QString &path);
// One folder; EEXIST when it is there already.
int makeOneFolder(const QString &path);
// The folder's entries (a rename, a new file) to the disk.
void syncFolder(const QString &folder);

// A file that another process still holds locked is in use.
enum class Claim { Free, InUse, NotRegular, Gone };
// Whether `path` is a regular file nobody holds; its size when free.
Claim claimAbandoned(const QString &path, qint64 *size);

// What a path names, for a refusal that says why.
enum class FileType { Regular, Folder, Fifo, CharacterDevice, BlockDevice, Socket, Other };
// Reads the regular file `path`: at most `limitFor(size, start)` bytes and
// one more (so that the caller can tell it is too long), `start` being its
// first `peek` bytes when it is larger than `small`. Looks before it opens:
// a device or a FIFO is never opened (its type is returned in `*type`, and 0).
int readRegularFile(const QString &path, qint64 small, int peek,
                    const std::function<qint64(qint64 size, const QByteArray &start)> &limitFor, QByteArray *bytes,
                    FileType *type);

// The read loop of readRegularFile, the same on every system: room for what
// the file holds and a byte more, grown (doubling, up to `most`) only if the
// file grows while it is read, so that a small file costs a small buffer.
// `readSome(data, room, error)` gives the bytes it read, 0 at the end, or -1
// with the error in `*error`. Returns that error, or 0.
int readGrowing(QByteArray *bytes, qint64 size, qint64 most,
                const std::function<qint64(char *data, qint64 room, int *error)> &readSome);

#ifndef Q_OS_WIN
// The system's own error number for a device that would not open, when Qt's
// port hides it: 0 when the device opens here. (Windows' port has the error
// from its own open.)
int deviceOpenError(const QString &path);
#endif

// The system asks the program to end (SIGTERM, SIGINT, the session's end):
// `handler` runs once, on the event loop of `context`'s thread.
void onEndRequested(QObject *context, std::function<void()> handler);

// A windowed Windows program starts without a console: this takes the one it
// was started from, if any, for standard output and error that go nowhere
// else, and makes it show UTF-8. Nothing elsewhere.
void useParentConsole();

// The folder of the user's settings: $XDG_CONFIG_HOME/VIRDELO, %APPDATA%\VIRDELO.
QString settingsFolder();
// The folder of the program's data (the kept downloads): ~/.local/share/VIRDELO,
// Documents\VIRDELO (where an earlier version's %LOCALAPPDATA%\VIRDELO is moved).
QString dataFolder();

} // namespace platform
