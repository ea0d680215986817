// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a saved file held once read: the windows show it; only the session
// reads files (data/savedfile.h).

#include "data/recording.h"

#include <QString>

#include <vector>

struct SavedFile {
    enum class Kind { WholeDownload, EndedEarlyDownload, Export, Csv, Live };
    Kind kind = Kind::WholeDownload;
    // A download: the dump, decoded at each opening as the data window
    // decodes a download. One ended early, or damaged, is its header and its
    // whole records.
    QString dump;
    int wholeRecords = 0;
    // An export, a CSV file or a live log: its samples.
    Recording recording;
    // A live log: when the PC got each sample, in ms since the epoch.
    std::vector<qint64> pcTimesMs;
    // None when the file decoded to its end; else what to tell the user:
    // the file and the first line that failed. What came before it is above.
    Problem damage;
};
