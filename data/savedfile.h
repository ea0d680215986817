// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading back what the application wrote: an archived download (whole or
// cut short), a text file written by "GUARDAR", or its own CSV. Only regular
// files are opened, reading is bounded, and decoding stops at the first line
// that is not what it should be, in time and memory linear in the file's size.

#include "data/recording.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct SavedFile {
    enum class Kind { Download, PartialDownload, Export, Csv, Live };
    Kind kind = Kind::Download;
    // A download: the dump, decoded at each opening as the data window
    // decodes a download. One cut short, or damaged, is its header and its
    // whole records.
    QString dump;
    int wholeRecords = 0;
    // An export, a CSV file or a live recording: its samples.
    Recording recording;
    // A live recording: when the PC got each sample, in ms since the epoch.
    std::vector<qint64> pcTimesMs;
    // Empty when the file decoded to its end; else what to tell the user:
    // the file and the first line that failed. What came before it is above.
    QString damage;
};

// Throws AppError naming `name` and the first line that could not be read,
// when not even the start of the file is ours.
SavedFile parseSavedFile(const QByteArray &bytes, const QString &name);
// The same from a file: refused when it is not a regular file (a FIFO, a
// device, a socket), cannot be read, or is larger than any download.
SavedFile readSavedFile(const QString &path);
