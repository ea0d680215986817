// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A settings file is the user's: a change edits the lines of the keys it
// changes, in place, and nothing else. Comments, order, blank lines,
// spacing, line ends, a missing last line end and the file's encoding
// (UTF-8, or Latin-1 when it is not valid UTF-8) stay as they were; a key
// that was absent is added at the end of its section, a section that was
// absent at the end of the file. Values are written as QSettings writes
// them, so that QSettings reads them back.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct SettingEdit {
    QString key;                  // as QSettings names it: "canales/1/nombre"
    std::optional<QString> value; // none: the key's lines are removed
};

// `original` with `edits` applied.
QByteArray editIniText(const QByteArray &original, const QList<SettingEdit> &edits);

// The text of a settings file for QSettings: as it is when it is UTF-8,
// else read as Latin-1 and given in UTF-8.
QByteArray iniTextAsUtf8(const QByteArray &text);
