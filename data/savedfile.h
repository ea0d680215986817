// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading back what the application wrote: an archived download (whole or
// ended early), a text file written by "GUARDAR", or its own CSV. Only regular
// files are opened, reading is bounded, and decoding stops at the first line
// that is not what it should be, in time and memory linear in the file's size.

#include "data/savedfiledata.h"

#include <QByteArray>
#include <QString>

// Refused, naming `name` and the first line that could not be read, when
// not even the start of the file is ours.
Outcome<SavedFile> parseSavedFile(const QByteArray &bytes, const QString &name);
// The same from a file: refused when it is not a regular file (a FIFO, a
// device, a socket), cannot be read, or is larger than any download.
Outcome<SavedFile> readSavedFile(const QString &path);
