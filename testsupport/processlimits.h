// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests and benchmarks measure or impose on their own process:
// resident memory from /proc, and a file size limit that makes writes fail
// as a full disk would.

#include <QtGlobal>

#include <sys/resource.h>

// Kilobytes of a /proc/self/status field: "VmRSS" now, "VmHWM" the peak.
qint64 statusKb(const char *field);
// From here "VmHWM" counts anew.
void resetPeakMemory();

// While it lives, every write past `bytes` in a file fails (EFBIG), with
// SIGXFSZ ignored; lift() ends it early.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    void lift();

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};
