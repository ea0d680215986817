// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questions the windows put to the user about files, in one place that
// tests replace: which file to open or save to, whether "GUARDAR" may
// overwrite one, and what becomes of a cut-short download that the archive
// could not keep.

#include "data/channelsettings.h"
#include "data/recording.h"
#include "data/testreport.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;

struct FileQuestion {
    enum class Kind {
        Open, // an existing file
        Save, // a file of the additions (CSV, pictures, PDF): Qt asks before it overwrites
        TextExport // "GUARDAR": no title or filter, and its own overwrite question
    };
    Kind kind = Kind::Save;
    const char *name = ""; // the dialog's object name
    QString title;
    QStringList filters;
    QString suffix; // added to a name typed without one
    QString folder; // where the dialog starts; empty: the user's home folder
    QString suggestedName;
};

// The name a save dialog proposes on Windows when its caller has none.
QString proposedFileName(const QString &suffix, const QDateTime &now);

class Dialogs {
public:
    virtual ~Dialogs();

    // The chosen path, or empty when the user cancels. The folder it was
    // chosen in is remembered in the user's settings, per dialog.
    virtual QString askFile(QWidget *parent, const FileQuestion &question);
    // "El archivo existe, sobreescribo?": true only for Yes.
    virtual bool confirmOverwrite(QWidget *parent, const QString &path);

    enum class KeepChoice { SaveElsewhere, Show };
    // `message` says why the download could not be kept; the answer says
    // whether to save it elsewhere or look at it.
    virtual KeepChoice askKeepEndedEarly(QWidget *parent, const QString &message);

    // The operator, the sample and the notes for a test report, offered as
    // `details` holds them; false when the user cancels.
    virtual bool askReportDetails(QWidget *parent, ReportDetails &details);
};

// "Exportar a Excel...": asks for an .xlsx file and writes the recording's
// workbook there; an AppError where it cannot.
// What "Exportar CSV...", "Exportar a Excel..." and "Exportar CSV para Excel (español)..." ask.
FileQuestion csvQuestion();
FileQuestion excelQuestion();
FileQuestion spanishCsvQuestion();
void exportExcel(QWidget *parent, Dialogs &dialogs, const Recording &recording, const ChannelSettings &channels);
// "Exportar CSV para Excel (español)...": the same, as a CSV that a
// spreadsheet set to Spanish opens with a double click.
void exportSpanishCsv(QWidget *parent, Dialogs &dialogs, const Recording &recording, const ChannelSettings &channels);
// Its text in a menu, one for every window that offers it.
QString spanishCsvActionText();
