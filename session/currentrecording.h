// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the data window shows: the last download, or a file the user opened.
// A dump is decoded anew at every opening of the window, because what it
// shows depends on what the openings before it left (the rate shown, the
// month lengths); a saved form shows as it was read.

#include "data/recording.h"
#include "data/savedfiledata.h"

#include <QString>

#include <optional>

class CurrentRecording {
public:
    // A download's dump: one that reached its end marker, or one ended early.
    void setDump(const QString &dump, Recording::Form form = Recording::Form::Whole);
    // What a saved file holds: a kept download's dump, or an export's samples.
    void setSavedFile(const SavedFile &file);
    // The dump shown; empty for a saved form.
    const QString &dump() const { return m_dump; }

    // The recording for one opening of the data window, from now on the
    // one shown.
    const Recording &open();
    // What the data window shows since it last opened: what its statistics,
    // report, chart and exports take.
    const Recording &shown() const { return m_shown; }

private:
    QString m_dump;
    Recording::Form m_form = Recording::Form::Whole;
    std::optional<Recording> m_saved; // an opened export or CSV file
    DumpMemory m_memory;
    Recording m_shown;
};
