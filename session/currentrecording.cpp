// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/currentrecording.h"

void CurrentRecording::setDump(const QString &dump, Recording::Form form)
{
    m_dump = dump;
    m_form = form;
    m_saved.reset();
}

void CurrentRecording::setSavedFile(const SavedFile &file)
{
    switch (file.kind) {
    case SavedFile::Kind::WholeDownload:
        setDump(file.dump, Recording::Form::Whole);
        return;
    case SavedFile::Kind::EndedEarlyDownload:
        setDump(file.dump, Recording::Form::EndedEarly);
        return;
    case SavedFile::Kind::Export:
    case SavedFile::Kind::Csv:
    case SavedFile::Kind::Live:
        m_dump.clear();
        m_saved = file.recording;
        return;
    }
}

const Recording &CurrentRecording::open()
{
    if (m_saved) {
        // Nothing of the rate is in a saved form: the next dump starts without one.
        m_memory.rateText.clear();
        m_shown = *m_saved;
    } else {
        m_shown = decodeDump(m_dump, m_form, m_memory);
    }
    return m_shown;
}
