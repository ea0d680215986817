// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data window: rebuilds its grid from the current recording each time it
// opens, stamps every row with its date and time, and saves the grid as text.

#include "data/cellreader.h"
#include "data/savedfiledata.h"
#include "data/channelsettings.h"
#include "data/recording.h"
#include "session/currentrecording.h"
#include "windows/dialogs.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class GradientBackground;
class QAction;
class QLabel;
class QLineEdit;
class QToolButton;
class StringGrid;

class DataWindow : public QDialog {
    Q_OBJECT
public:
    // Shows `current` (the session's) at each opening.
    explicit DataWindow(CurrentRecording &current, QWidget *parent = nullptr);

    // The grid's text by current column and row, for the chart and the export.
    CellReader cells() const;
    // What the grid shows, as values: the recording at the last opening.
    const Recording &recording() const { return m_current.shown(); }
    // An entry for the grid's context menu too (the window's has it already).
    void addToGridMenu(QAction *action);

    // The grid anew from the current recording: decoded, then emptied, headed,
    // numbered, stamped, filled. Tells the conversion error where the dump
    // stops making sense; what was written by then stays.
    void rebuild();

    // The channels' names and conversions, for the CSV's added columns.
    void setChannelSettings(const ChannelSettings &channels) { m_channels = channels; }
    // Where the file dialogs and questions come from; tests replace them.
    void setDialogs(std::shared_ptr<Dialogs> dialogs) { m_dialogs = std::move(dialogs); }

signals:
    // "Estadísticas...": of the whole recording shown.
    void statisticsRequested();
    // "Informe de ensayo...": one PDF documenting the test shown.
    void reportRequested();
    // "GRAFICAR": the chart of this grid is wanted.
    void chartRequested();
    // The user wants to open a saved download or export here.
    void openRequested();

public slots:
    void onSaveClicked();
    // The grid as CSV into a file the user names.
    void onCsvClicked();

protected:
    void showEvent(QShowEvent *e) override;

private:
    GradientBackground *background;
    QLabel *titleLabel;
    QLabel *startDateLabel;
    QLabel *startTimeLabel;
    QLabel *rateLabel;
    QLineEdit *startDateBox;
    QLineEdit *startTimeBox;
    QLineEdit *rateBox;
    QToolButton *chartButton;
    QToolButton *saveButton;
    StringGrid *grid;
    QAction *openAction;
    QAction *csvAction;

    void showRecording();

    CurrentRecording &m_current;
    ChannelSettings m_channels = defaultChannelSettings();
    std::shared_ptr<Dialogs> m_dialogs = std::make_shared<Dialogs>();
    QString m_lastSaveName; // the dialog starts from the name chosen last time
};
