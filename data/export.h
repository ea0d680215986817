// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The export file: heading line, empty line, one line per data row with the
// cells of columns 1 to 18 (current order) each followed by two blanks; CR LF
// line ends, one byte per character.

#include "core/errors.h"
#include "data/cellreader.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QSaveFile;

// "FECHA       " " HORA     " "CH1   ".."CH9   " "CH10   " "CH11  ".."CH16  ": 119 characters.
QByteArray exportHeading();
QByteArray exportText(const CellReader &cell, int dataRows);

// The cells of columns `firstColumn`..`lastColumn` (current order) and rows
// `firstRow`..`lastRow` as a spreadsheet pastes them: the columns' headings
// (row 0) first, cells as shown, a tab between cells, a line end after each row.
QString tabSeparatedCells(const CellReader &cell, int firstColumn, int lastColumn, int firstRow, int lastRow);

// Writes through a temporary file that replaces `path` only once all was
// written: the old file survives any failure. A failure's message is the
// platform's input/output message ("Disk full", "File access denied"), then
// the file and the reason in plain words.
[[nodiscard]] Problem writeFileReplacing(const QString &path, const QByteArray &bytes);
// The same for the files of the additions (CSV, the test report): a
// failure's message gives the file and the reason in plain words only.
[[nodiscard]] Problem writeAdditionFile(const QString &path, const QByteArray &bytes);

// A file of an addition written in parts (an export of any length): to a
// temporary file that replaces `path` at commit, when all was written; the
// old file survives any failure and a cancel. Failures as writeAdditionFile's.
class ReplacingFile {
public:
    explicit ReplacingFile(const QString &path);
    ~ReplacingFile();
    Problem open();
    Problem write(const QByteArray &bytes);
    Problem commit();
    void cancel();

private:
    Problem failed(bool opening);

    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
};
