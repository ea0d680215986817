#pragma once
// The data window: rebuilds its grid from the download it was given each
// time it opens, stamps every row with its date and time, and saves the grid
// as text.

#include "data/cellreader.h"
#include "data/savedfile.h"
#include "data/timestamps.h"
#include "link/loggerlink.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class GradientBackground;
class QAction;
class QLabel;
class QLineEdit;
class QToolButton;
class StringGrid;

class DataWindow : public QDialog {
    Q_OBJECT
public:
    explicit DataWindow(QWidget *parent = nullptr);

    // The dump the next opening decodes.
    void setDownload(const Download &download);
    // What a saved file holds, for the next opening (or the next rebuild).
    void setSavedFile(const SavedFile &file, const QString &path);
    const Download &download() const { return m_download; }
    // The grid's text by current column and row, for the chart and the export.
    CellReader cells() const;
    // The same by the columns as created, whatever order they stand in.
    CellReader cellsAsCreated() const;
    // The dump's line count, as the grid's rows are numbered from it.
    int dumpLineCount() const { return int(m_lines.size()); }

    // The grid anew from the download: emptied, headed, numbered, stamped,
    // filled. Throws the conversion error where the dump stops making sense;
    // what was written by then stays.
    void rebuild();
    // The start values read from the last header that decoded.
    const StartValues &startValues() const { return m_start; }

    // The save dialog and the overwrite question; tests replace them.
    std::function<QString()> askSaveFileName;
    std::function<bool(const QString &path)> confirmOverwrite;
    std::function<QString()> askCsvFileName;
    QString lastSaveName; // the dialog starts from the name chosen last time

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

signals:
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
    void showTable();
    void showStartAndStamps();
    void showReadings();
    QString runSaveDialog();
    bool askOverwrite(const QString &path);

    Download m_download;
    QList<QStringList> m_table; // an opened export's rows, else empty
    QStringList m_lines; // the dump's lines for this opening
    StartValues m_start;
    MonthLengths m_calendar;
};
