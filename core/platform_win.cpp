// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>

#include <windows.h>

#include <cerrno>
#include <cstdio>

namespace platform {
namespace {
// The callers speak errno, as on Linux, so that one message text serves.
int errnoOf(DWORD code)
{
    switch (code) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    default:
        return EIO;
    }
}

int lastError()
{
    return errnoOf(GetLastError());
}

struct Native {
    explicit Native(const QString &path)
        : text(QDir::toNativeSeparators(path))
    {
    }
    operator const wchar_t *() const { return reinterpret_cast<const wchar_t *>(text.utf16()); }
    QString text;
};

HANDLE handleOf(FileHandle file)
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file));
}

// The lock that marks a file in use covers one byte far past any end, so
// that it never stops anyone reading the data (Windows locks are mandatory).
constexpr DWORD kLockOffsetHigh = 0x40000000;

bool lockMark(HANDLE h)
{
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

void unlockMark(HANDLE h)
{
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    UnlockFileEx(h, 0, 1, 0, &at);
}

// A name that Windows takes for a device wherever it stands (COM1, NUL.txt,
// \\.\COM1): opening it would open the device.
bool namesADevice(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    if (native.startsWith(QLatin1String("\\\\.\\")) || native.startsWith(QLatin1String("\\\\?\\GLOBALROOT")))
        return true;
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|CONIN\\$|CONOUT\\$|COM[0-9¹²³]|LPT[0-9¹²³])$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString base = QFileInfo(native).fileName().section(QLatin1Char('.'), 0, 0);
    while (base.endsWith(QLatin1Char(' ')) || base.endsWith(QLatin1Char(':')))
        base.chop(1);
    return reserved.match(base).hasMatch();
}

FileType typeOfHandle(HANDLE h)
{
    switch (GetFileType(h)) {
    case FILE_TYPE_DISK:
        return FileType::Regular;
    case FILE_TYPE_CHAR:
        return FileType::CharacterDevice;
    case FILE_TYPE_PIPE:
        return FileType::Fifo;
    default:
        return FileType::Other;
    }
}

bool readAll(HANDLE h, char *data, DWORD size, DWORD *got)
{
    *got = 0;
    while (*got < size) {
        DWORD n = 0;
        if (!ReadFile(h, data + *got, size - *got, &n, nullptr))
            return false;
        if (n == 0)
            break;
        *got += n;
    }
    return true;
}
} // namespace

int createLocked(const QString &path, FileHandle *file)
{
    // Shared for reading (a second instance looks at it) and deleting (a
    // rename by name), never for writing.
    HANDLE h = CreateFileW(Native(path), GENERIC_READ | FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        *file = kNoFile;
        return lastError();
    }
    lockMark(h);
    *file = static_cast<FileHandle>(reinterpret_cast<intptr_t>(h));
    return 0;
}

int openForAppend(const QString &path, bool create, FileHandle *file, bool *created)
{
    *created = false;
    // Appending only: each write goes to the end, whoever else appends.
    HANDLE h = CreateFileW(Native(path), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        *file = kNoFile;
        return lastError();
    }
    *created = create && GetLastError() != ERROR_ALREADY_EXISTS;
    *file = static_cast<FileHandle>(reinterpret_cast<intptr_t>(h));
    return 0;
}

int appendAll(FileHandle file, const char *data, qint64 size)
{
    if (file == kNoFile)
        return EBADF;
    while (size > 0) {
        const DWORD chunk = DWORD(qMin<qint64>(size, 1 << 30));
        DWORD n = 0;
        if (!WriteFile(handleOf(file), data, chunk, &n, nullptr))
            return lastError();
        data += n;
        size -= n;
    }
    return 0;
}

int syncData(FileHandle file)
{
    if (file == kNoFile)
        return EBADF;
    return FlushFileBuffers(handleOf(file)) ? 0 : lastError();
}

void closeFile(FileHandle file)
{
    if (file != kNoFile)
        CloseHandle(handleOf(file));
}

int renameNoReplace(const QString &from, const QString &to)
{
    // Without MOVEFILE_REPLACE_EXISTING a taken name fails the move; write
    // through: the move is on the disk when this returns.
    if (MoveFileExW(Native(from), Native(to), MOVEFILE_WRITE_THROUGH))
        return 0;
    return lastError();
}

int removeFile(const QString &path)
{
    return DeleteFileW(Native(path)) ? 0 : lastError();
}

int makeOneFolder(const QString &path)
{
    return CreateDirectoryW(Native(path), nullptr) ? 0 : lastError();
}

void syncFolder(const QString &)
{
    // A folder's entries are in NTFS's journal, and moves are made with
    // MOVEFILE_WRITE_THROUGH: nothing to flush here.
}

Claim claimAbandoned(const QString &path, qint64 *size)
{
    const DWORD attributes = GetFileAttributesW(Native(path));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Claim::Gone;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT) || namesADevice(path))
        return Claim::NotRegular;
    HANDLE h = CreateFileW(Native(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION ? Claim::InUse : Claim::Gone;
    Claim claim = Claim::Free;
    LARGE_INTEGER bytes{};
    if (typeOfHandle(h) != FileType::Regular || !GetFileSizeEx(h, &bytes))
        claim = Claim::NotRegular;
    else if (!lockMark(h))
        claim = Claim::InUse; // its writer is still running
    else
        unlockMark(h);
    if (size)
        *size = bytes.QuadPart;
    CloseHandle(h);
    return claim;
}

int readRegularFile(const QString &path, qint64 small, int peek,
                    const std::function<qint64(qint64 size, const QByteArray &start)> &limitFor, QByteArray *bytes,
                    FileType *type)
{
    // Looked at before it is opened: opening a device name acts on the device.
    if (namesADevice(path)) {
        *type = FileType::CharacterDevice;
        return 0;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Native(path), GetFileExInfoStandard, &data))
        return lastError();
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        *type = FileType::Folder;
        return 0;
    }
    HANDLE h = CreateFileW(Native(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lastError();
    int error = 0;
    *type = typeOfHandle(h);
    LARGE_INTEGER size{};
    if (*type == FileType::Regular && GetFileSizeEx(h, &size)) {
        QByteArray start;
        if (size.QuadPart > small) {
            start.resize(peek);
            DWORD n = 0;
            if (!readAll(h, start.data(), DWORD(start.size()), &n))
                n = 0;
            start.truncate(qsizetype(n));
            LARGE_INTEGER zero{};
            SetFilePointerEx(h, zero, nullptr, FILE_BEGIN);
        }
        error = readGrowing(bytes, size.QuadPart, limitFor(size.QuadPart, start) + 1,
                            [h](char *data, qint64 room, int *errorCode) -> qint64 {
                                DWORD n = 0;
                                if (!readAll(h, data, DWORD(qMin<qint64>(room, 1 << 30)), &n)) {
                                    *errorCode = lastError();
                                    return -1;
                                }
                                return qint64(n);
                            });
    } else if (*type == FileType::Regular) {
        error = lastError();
    }
    CloseHandle(h);
    return error;
}

namespace {
QPointer<QObject> endContext;
std::function<void()> *endHandler = nullptr;
HANDLE endDone = nullptr;

void endOnce()
{
    if (!endHandler)
        return;
    std::function<void()> handler = std::move(*endHandler);
    delete endHandler;
    endHandler = nullptr;
    handler();
}

// On a thread of its own: the handler runs on the event loop, and this waits
// for it, because for a closed console, a log-off or a shut-down the system
// ends the process as soon as this returns (and at the latest in 5 s).
BOOL WINAPI onConsoleEvent(DWORD)
{
    if (!endContext)
        return FALSE;
    QMetaObject::invokeMethod(
        endContext.data(),
        [] {
            endOnce();
            SetEvent(endDone);
        },
        Qt::QueuedConnection);
    WaitForSingleObject(endDone, 4500);
    return TRUE;
}

// A windowed program hears of the session's end as a message: once it has been
// answered, the process ends, so the handler runs at once.
class SessionEndFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam)
            endOnce();
        return false;
    }
};
} // namespace

void onEndRequested(QObject *context, std::function<void()> handler)
{
    if (endHandler || endContext)
        return;
    endContext = context;
    endHandler = new std::function<void()>(std::move(handler));
    endDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    static SessionEndFilter filter;
    QCoreApplication::instance()->installNativeEventFilter(&filter);
}

void useParentConsole()
{
    const auto taken = [](DWORD which) { return GetFileType(GetStdHandle(which)) != FILE_TYPE_UNKNOWN; };
    const bool outTaken = taken(STD_OUTPUT_HANDLE);
    const bool errorTaken = taken(STD_ERROR_HANDLE);
    if (outTaken && errorTaken)
        return; // a pipe or a file: they stay
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!outTaken)
        std::freopen("CONOUT$", "w", stdout);
    if (!errorTaken)
        std::freopen("CONOUT$", "w", stderr);
    SetConsoleOutputCP(CP_UTF8);
}

namespace {
// From the environment, as Windows sets it for every process, so that a
// test can point it elsewhere; the shell's own answer when it is not set.
QString folderFrom(const char *variable, QStandardPaths::StandardLocation fallback)
{
    const QString base = QDir::fromNativeSeparators(qEnvironmentVariable(variable));
    if (!base.isEmpty())
        return base + QStringLiteral("/VIRDELO");
    return QStandardPaths::writableLocation(fallback);
}
} // namespace

QString settingsFolder()
{
    // Settings roam with the user.
    return folderFrom("APPDATA", QStandardPaths::AppDataLocation);
}

QString dataFolder()
{
    // Downloads, recordings and exports where users look for their files and
    // their backups reach: Documents\VIRDELO (VIRDELO_DOCUMENTS stands for
    // Documents in the tests).
    QString documents = QDir::fromNativeSeparators(qEnvironmentVariable("VIRDELO_DOCUMENTS"));
    if (documents.isEmpty())
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = documents + QStringLiteral("/VIRDELO");
    // Earlier versions kept them, hidden, in %LOCALAPPDATA%\VIRDELO: moved
    // here once; where they cannot move (Documents on another drive, a file
    // in use), read where they are.
    const QString earlier = folderFrom("LOCALAPPDATA", QStandardPaths::AppLocalDataLocation);
    if (!QFileInfo::exists(folder) && QFileInfo(earlier).isDir()) {
        QDir().mkpath(documents);
        if (!MoveFileExW(Native(earlier), Native(folder), MOVEFILE_WRITE_THROUGH))
            return earlier;
    }
    return folder;
}

} // namespace platform
