// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/inifile.h"

#include <QFile>
#include <QHash>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

bool isUtf8(const QByteArray &text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(text);
    return !decoder.hasError();
}

struct Line {
    QByteArray content;
    QByteArray end; // "\n", "\r\n", or nothing for a last line without one
};

QList<Line> splitLines(const QByteArray &text)
{
    QList<Line> lines;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype lf = text.indexOf('\n', at);
        if (lf < 0) {
            lines.append({text.mid(at), {}});
            break;
        }
        const bool crlf = lf > at && text.at(lf - 1) == '\r';
        lines.append({text.mid(at, lf - at - (crlf ? 1 : 0)), crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n")});
        at = lf + 1;
    }
    return lines;
}

// "canales/1/nombre": section "canales", key "1\nombre" as the file names it;
// a key outside any group is in [General].
std::pair<QByteArray, QByteArray> fileNames(const QString &key)
{
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QByteArrayLiteral("General"), key.toUtf8()};
    return {key.left(slash).toUtf8(), key.mid(slash + 1).replace(QLatin1Char('/'), QLatin1Char('\\')).toUtf8()};
}

// Each value as QSettings writes it into an INI file (quoted, escaped),
// in UTF-8: written by QSettings itself into a file of its own.
QHash<QString, QByteArray> escapedValues(const QList<SettingEdit> &edits)
{
    QHash<QString, QByteArray> out;
    QTemporaryDir dir;
    if (!dir.isValid())
        return out;
    for (const SettingEdit &edit : edits) {
        if (!edit.value)
            continue;
        const QString path = dir.filePath(QString::number(out.size()) + QStringLiteral(".ini"));
        {
            QSettings settings(path, QSettings::IniFormat);
            settings.setValue(QStringLiteral("v"), *edit.value);
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const Line &line : splitLines(file.readAll()))
            if (line.content.startsWith("v="))
                out.insert(edit.key, line.content.mid(2));
    }
    return out;
}

// A value's text in the file's encoding: Latin-1 where it is not UTF-8,
// with what Latin-1 cannot hold escaped as QSettings reads it.
QByteArray inEncoding(const QByteArray &utf8, bool fileIsUtf8)
{
    if (fileIsUtf8)
        return utf8;
    QByteArray out;
    for (const QChar c : QString::fromUtf8(utf8)) {
        if (c.unicode() <= 0xff)
            out += char(c.unicode());
        else
            out += "\\x" + QByteArray::number(c.unicode(), 16);
    }
    return out;
}

bool isComment(const QByteArray &trimmed)
{
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}
} // namespace

QByteArray iniTextAsUtf8(const QByteArray &text)
{
    return isUtf8(text) ? text : QString::fromLatin1(text).toUtf8();
}

QByteArray editIniText(const QByteArray &original, const QList<SettingEdit> &edits)
{
    const bool utf8 = isUtf8(original);
    const QByteArray lineEnd = original.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    const QHash<QString, QByteArray> values = escapedValues(edits);
    QList<Line> lines = splitLines(original);

    // Which edit each key line answers; where each section ends.
    QHash<QByteArray, qsizetype> sectionEnd; // after the section's last non-blank line
    QList<bool> found(edits.size(), false);
    QByteArray section = QByteArrayLiteral("General");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray trimmed = lines[i].content.trimmed();
        if (i == 0 && trimmed.startsWith(kBom))
            trimmed = trimmed.mid(kBom.size()).trimmed();
        if (trimmed.startsWith('[') && trimmed.contains(']')) {
            section = trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed();
            sectionEnd[section] = i + 1;
            continue;
        }
        const qsizetype equals = lines[i].content.indexOf('=');
        // A comment or a blank line may belong to what follows: new keys go
        // after the section's last key.
        if (trimmed.isEmpty() || isComment(trimmed) || equals < 0)
            continue;
        sectionEnd[section] = i + 1;
        const QByteArray key = lines[i].content.left(equals).trimmed();
        for (qsizetype e = 0; e < edits.size(); ++e) {
            const auto [editSection, editKey] = fileNames(edits[e].key);
            if (editSection != section || editKey != key)
                continue;
            found[e] = true;
            if (!edits[e].value) {
                lines[i].content.clear();
                lines[i].end = QByteArrayLiteral("\x01"); // removed below
                break;
            }
            // The key, the "=" and the spaces after it stay as written.
            qsizetype valueAt = equals + 1;
            while (valueAt < lines[i].content.size() && (lines[i].content[valueAt] == ' ' || lines[i].content[valueAt] == '\t'))
                ++valueAt;
            lines[i].content = lines[i].content.left(valueAt) + inEncoding(values.value(edits[e].key), utf8);
            break;
        }
    }

    // Absent keys: at the end of their section, or in a new one at the end.
    QList<std::pair<qsizetype, Line>> inserts; // before line index
    QList<QByteArray> newSections;
    QHash<QByteArray, QList<Line>> newSectionLines;
    for (qsizetype e = 0; e < edits.size(); ++e) {
        if (found[e] || !edits[e].value)
            continue;
        const auto [editSection, editKey] = fileNames(edits[e].key);
        const Line line{editKey + '=' + inEncoding(values.value(edits[e].key), utf8), lineEnd};
        if (sectionEnd.contains(editSection)) {
            inserts.append({sectionEnd[editSection], line});
        } else {
            if (!newSectionLines.contains(editSection))
                newSections.append(editSection);
            newSectionLines[editSection].append(line);
        }
    }
    // Stable: keys of one section keep the order they were given in.
    std::stable_sort(inserts.begin(), inserts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    const bool endedWithoutLineEnd = !lines.isEmpty() && lines.last().end.isEmpty();
    for (qsizetype k = inserts.size() - 1; k >= 0; --k) {
        const qsizetype at = inserts[k].first;
        // After a last line without a line end: that line gets one.
        if (at == lines.size() && at > 0 && lines[at - 1].end.isEmpty())
            lines[at - 1].end = lineEnd;
        lines.insert(at, inserts[k].second);
    }
    for (const QByteArray &name : std::as_const(newSections)) {
        if (!lines.isEmpty() && lines.last().end.isEmpty())
            lines.last().end = lineEnd;
        if (!lines.isEmpty() && !lines.last().content.trimmed().isEmpty())
            lines.append({{}, lineEnd});
        lines.append({'[' + name + ']', lineEnd});
        lines.append(newSectionLines[name]);
    }
    if (endedWithoutLineEnd && !lines.isEmpty() && lines.last().end == lineEnd)
        lines.last().end.clear();

    QByteArray out;
    out.reserve(original.size() + 256);
    for (const Line &line : std::as_const(lines)) {
        if (line.end == "\x01")
            continue;
        out += line.content;
        out += line.end;
    }
    return out;
}
