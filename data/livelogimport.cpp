// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/livelogimport.h"

#include "core/files.h"
#include "data/livelog.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kSourceKey = QStringLiteral("origen");
const QString kReadKey = QStringLiteral("leido");
} // namespace

bool LiveLogImport::wanted(const QString &path)
{
    QFile file(path);
    // Files of kLiveLogLimit bytes or less, and files that cannot be opened, return false. The
    // heading is read up to 4096 bytes and trimmed of its line end.
    if (file.size() <= kLiveLogLimit || !file.open(QIODevice::ReadOnly))
        return false;
    return isLiveLogHeading(file.readLine(4096).trimmed());
}

QString LiveLogImport::storePathFor(const QString &csvPath)
{
    const QFileInfo info(csvPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".sqlite"));
}

Problem LiveLogImport::begin(const QString &csvPath)
{
    finish();
    m_file.setFileName(csvPath);
    if (!m_file.open(QIODevice::ReadOnly))
        return Problem::onFile(QStringLiteral("No se pudo abrir"), csvPath, m_file.errorString());
    // The size is taken once here. Step reads only up to it, so growth after this call is seen
    // only at the next begin.
    m_size = m_file.size();
    const QByteArray heading = m_file.readLine(4096);
    if (!isLiveLogHeading(heading.trimmed())) {
        m_file.close();
        return notALiveLog(csvPath);
    }
    const QString storePath = storePathFor(csvPath);
    if (const Problem failed = m_store.open(storePath, true))
        return failed;
    const QString source = m_store.info(kSourceKey).toString();
    m_offset = m_store.info(kReadKey).toLongLong();
    // The store is rebuilt when it names another file, when its saved offset lies past the file's
    // end (the file was written anew), or when it has frames but names no file. The SQLite file
    // and its -wal and -shm companions are all removed.
    if ((!source.isEmpty() && source != QFileInfo(csvPath).fileName()) || m_offset > m_size
        || (source.isEmpty() && m_store.frameCount() > 0)) {
        // Another file's, or this one written anew since: read again from the start.
        m_store.close();
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(storePath + suffix);
        if (const Problem failed = m_store.open(storePath, true))
            return failed;
        m_offset = 0;
    }
    // Reading never starts inside the heading line.
    if (m_offset < heading.size())
        m_offset = heading.size();
    // Only the row a kill cut left, as last time: nothing to read.
    if (m_size - m_offset < 64 * 1024 && m_file.seek(m_offset))
        m_onlyACutLineLeft = !m_file.read(m_size - m_offset).contains('\n');
    // The file's name is committed along with any reset, so the next begin recognises this store.
    if (const Problem failed = m_store.setInfo(kSourceKey, QFileInfo(csvPath).fileName()))
        return failed;
    return m_store.commit();
}

Problem LiveLogImport::step(qint64 bytes)
{
    if (!m_file.isOpen() || done())
        return {};
    if (!m_file.seek(m_offset))
        return Problem::onFile(QStringLiteral("No se pudo leer"), m_file.fileName(), m_file.errorString());
    // Never reads past the size taken at begin.
    const QByteArray block = m_file.read(std::min(bytes, m_size - m_offset));
    if (block.isEmpty())
        return Problem::onFile(QStringLiteral("No se pudo leer"), m_file.fileName(), m_file.errorString());
    // Whole lines only; a line the end of the file cuts is read once it ends
    // (a connection still recording), or skipped at the end.
    qsizetype end = block.lastIndexOf('\n') + 1;
    const bool atEnd = m_offset + block.size() >= m_size;
    if (end == 0 && !atEnd)
        end = block.size(); // a line longer than a block: no live row
    LiveRow row;
    qsizetype from = 0;
    while (from < end) {
        qsizetype to = block.indexOf('\n', from);
        // A last piece with no line end, within what is taken, ends at `end`.
        if (to < 0 || to >= end)
            to = end;
        QByteArrayView line(block.constData() + from, to - from);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty()) {
            // The same row is reused for every line; parseLiveRow clears its alarms each time.
            if (parseLiveRow(QString::fromLatin1(line), row, &m_zone)) {
                if (const Problem failed = m_store.append(StoredFrame::fromRow(row)))
                    return failed;
            } else {
                ++m_skipped;
            }
        }
        from = to + 1;
    }
    // The offset moves only over what was taken, so a cut line at the end is read from its start
    // next time.
    m_offset += end;
    // Left for when the file grows.
    m_onlyACutLineLeft = atEnd && end < block.size();
    // The offset is committed together with the frames, so a cancelled reading resumes exactly
    // after the last committed line.
    if (const Problem failed = m_store.setInfo(kReadKey, m_offset))
        return failed;
    return m_store.commit();
}

void LiveLogImport::finish()
{
    m_store.close();
    m_file.close();
    // Clears the counters so that done() and the progress start again at zero.
    m_offset = m_size = m_skipped = 0;
    m_onlyACutLineLeft = false;
}
