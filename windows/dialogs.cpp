// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/dialogs.h"

#include "core/errors.h"
#include "core/platform.h"
#include "core/trace.h"
#include "core/usersettings.h"
#include "data/export.h"
#include "data/csvexport.h"
#include "data/xlsxexport.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

// The destructor is virtual so that a class derived from Dialogs, with its own answers to these
// questions, is destroyed correctly through a Dialogs pointer or reference.
Dialogs::~Dialogs() = default;

// The time is written as HHmm in 24-hour form with no separator, so the name holds no colon, which
// Windows file names cannot contain: a save at 14:30 with suffix "csv" gives a name ending in "
// 1430.csv".
QString proposedFileName(const QString &suffix, const QDateTime &now)
{
    return QStringLiteral("VIRDELO %1.%2").arg(now.toString(QStringLiteral("yyyy-MM-dd HHmm")), suffix);
}

QString Dialogs::askFile(QWidget *parent, const FileQuestion &question)
{
    QFileDialog dialog(parent, question.title);
    // The same name keys the remembered folder below, so two questions that share a name also
    // share a starting folder.
    dialog.setObjectName(QLatin1String(question.name));
#ifndef Q_OS_WIN
    // Windows users expect the system's own dialog (Quick Access, OneDrive,
    // network places); elsewhere Qt's, the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    // Open accepts only a file that already exists; Save and TextExport both become save dialogs
    // that add the suffix to a name typed without one.
    if (question.kind == FileQuestion::Kind::Open) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(question.suffix);
    }
    if (question.kind == FileQuestion::Kind::TextExport)
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // it asks its own question
    // With no filters the dialog keeps Qt's default and lists every file.
    if (!question.filters.isEmpty())
        dialog.setNameFilters(question.filters);
    // Each dialog starts where it was last left, in any run; else where its
    // question says, else in the user's home folder (Windows: the program's
    // folder in Documents, where its downloads are).
    const QString folderKey = QStringLiteral("carpetas/") + QLatin1String(question.name);
    QString folder = rememberedValue(folderKey).toString();
    // A remembered folder that no longer exists as a directory, such as a removed drive, is passed
    // over rather than opening the dialog somewhere invalid.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = question.folder;
    if (folder.isEmpty()) {
#ifdef Q_OS_WIN
        folder = platform::dataFolder();
        // mkpath also succeeds when the folder already exists, so this only creates it the first
        // time.
        QDir().mkpath(folder);
#else
        folder = QDir::homePath();
#endif
    }
    dialog.setDirectory(folder);
    QString name = question.suggestedName;
#ifdef Q_OS_WIN
    // Only save dialogs get a proposed name; an Open dialog with no suggested name starts with
    // nothing selected.
    if (name.isEmpty() && question.kind != FileQuestion::Kind::Open)
        name = proposedFileName(question.suffix, QDateTime::currentDateTime());
#endif
    if (!name.isEmpty())
        dialog.selectFile(name);
    qCInfo(lcVirdelo, "diálogo de archivo %s: %s", question.name,
           qPrintable(QDir::toNativeSeparators(QDir(folder).filePath(name))));
    // Both a cancel and an acceptance with nothing selected give an empty string, which callers
    // treat as "no file".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    // Only an accepted choice is remembered, and it is the chosen file's own folder, not the one
    // the dialog opened in; a cancel leaves the remembered folder as it was.
    remember(folderKey, QFileInfo(chosen).absolutePath());
    return chosen;
}

bool Dialogs::confirmOverwrite(QWidget *parent, const QString &)
{
    // The question, title and answers exactly as users know them, whatever
    // Qt's language.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("El archivo existe, sobreescribo?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("overwriteQuestion"));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Yes"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    // No, Cancel and closing the box all give false.
    return box.exec() == QMessageBox::Yes;
}

Dialogs::KeepChoice Dialogs::askKeepEndedEarly(QWidget *parent, const QString &message)
{
    // The caller's reason comes first, then the question after a blank line.
    QMessageBox box(QMessageBox::Warning, applicationTitle(),
                    message + QStringLiteral("\n\n¿Qué hago con los datos recibidos?"), QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("keepPartialQuestion"));
    QPushButton *save = box.addButton(QStringLiteral("Guardar en otro lugar..."), QMessageBox::AcceptRole);
    QPushButton *show = box.addButton(QStringLiteral("Ver en la ventana de datos"), QMessageBox::RejectRole);
    // Enter picks saving elsewhere, Escape picks showing the data.
    box.setDefaultButton(save);
    box.setEscapeButton(show);
    box.exec();
    // Any way out other than clicking the save button, Escape included, counts as Show.
    return box.clickedButton() == save ? KeepChoice::SaveElsewhere : KeepChoice::Show;
}

bool Dialogs::askReportDetails(QWidget *parent, ReportDetails &details)
{
    QDialog ask(parent);
    ask.setObjectName(QStringLiteral("reportQuestion"));
    ask.setWindowTitle(QStringLiteral("Informe de ensayo"));
    // These widgets start without a parent; adding them to the form layout below makes them
    // children of `ask`, so they go with the dialog.
    auto *operatorBox = new QLineEdit(details.operatorName);
    auto *sampleBox = new QLineEdit(details.sample);
    auto *notesBox = new QPlainTextEdit(details.notes);
    // Tab moves on to the buttons instead of typing a tab character into the notes.
    notesBox->setTabChangesFocus(true);
    auto *form = new QFormLayout(&ask);
    // A row given a text gets a label whose '&' letter moves the focus to that row's field.
    form->addRow(QStringLiteral("&Operador:"), operatorBox);
    form->addRow(QStringLiteral("&Muestra:"), sampleBox);
    form->addRow(QStringLiteral("&Notas:"), notesBox);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    ask.resize(420, 300);
    // On cancel `details` is left exactly as the caller passed it.
    if (ask.exec() != QDialog::Accepted)
        return false;
    // The braces fill ReportDetails's members in their declared order, so this list must follow
    // that order.
    details = {operatorBox->text(), sampleBox->text(), notesBox->toPlainText()};
    return true;
}

FileQuestion csvQuestion()
{
    // The braces follow FileQuestion's member order: kind, name, title, filters, suffix, then an
    // empty folder and suggested name, so askFile starts at the remembered folder or its default
    // and, on Windows, proposes a name.
    return {FileQuestion::Kind::Save, "csvDialog", QStringLiteral("Exportar CSV"), {QStringLiteral("CSV (*.csv)")},
            QStringLiteral("csv"), {}, {}};
}

FileQuestion excelQuestion()
{
    return {FileQuestion::Kind::Save, "excelDialog", QStringLiteral("Exportar a Excel"),
            {QStringLiteral("Libro de Excel (*.xlsx)")}, QStringLiteral("xlsx"), {}, {}};
}

FileQuestion spanishCsvQuestion()
{
    return {FileQuestion::Kind::Save, "spanishCsvDialog", QStringLiteral("Exportar CSV para Excel (español)"),
            {QStringLiteral("CSV (*.csv)")}, QStringLiteral("csv"), {}, {}};
}

void exportExcel(QWidget *parent, Dialogs &dialogs, const Recording &recording, const ChannelSettings &channels)
{
    const QString path = dialogs.askFile(parent, excelQuestion());
    if (path.isEmpty())
        return;
    // A day's recording takes a few seconds: the pointer says so meanwhile.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard puts the pointer back on every return below, the error returns included; it is set
    // only after the file dialog closes, so that dialog never shows the wait cursor.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    // The whole workbook is built in memory first, so nothing is written when building fails.
    const Outcome<QByteArray> book = xlsxBytes(recordingSheets(recording, channels));
    if (!book)
        return reportError(book.problem());
    // A Problem tests true only when it holds a failure.
    if (const Problem failed = writeAdditionFile(path, *book))
        reportError(failed);
}

QString spanishCsvActionText()
{
    return QStringLiteral("Exportar CSV para Excel (español)...");
}

void exportSpanishCsv(QWidget *parent, Dialogs &dialogs, const Recording &recording, const ChannelSettings &channels)
{
    const QString path = dialogs.askFile(parent, spanishCsvQuestion());
    if (path.isEmpty())
        return;
    // Unlike exportExcel there is no wait cursor and no separate build step; the text is made and
    // written in one call, and only a failed write is reported.
    if (const Problem failed = writeAdditionFile(path, spanishCsvText(recording, &channels)))
        reportError(failed);
}
